// Image files on disk that are cut short end in their numbered error; what comes whole loads.
#include <gtest/gtest.h>

#include "formats/image/image.h"
#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

constexpr char kLoadImage[] = R"(
    function main() {
        if (bmap_width(bmap_create("picture.tga")) == 3) { diag("\nloaded"); }
        sys_exit(NULL);
    })";

TEST(BadImage, APlainTgaCutShortAborts) {
    const PixelBuffer image = {3, 2, 4, true, Bytes(3 * 2 * 4, 0x40)};
    const Bytes file = Tga_Encode(image);

    ScriptTest whole("main.wdl", kLoadImage);
    whole.folder.Write("picture.tga", file);
    whole.With("log loaded").Run();

    ScriptTest cut("main.wdl", kLoadImage);
    cut.folder.Write("picture.tga", Bytes(file.begin(), file.end() - 1));
    cut.With("box ok E1115: picture.tga: Bad format").With("status 1").With("no-log loaded").Run();
}

// A picture that is missing is the script's to handle: while the game runs neither call shows anything, whatever
// warn_level asks, both give NULL, and the bitmap loaded into keeps its picture. A file that the picture reader cannot
// make out ends the game in bmap_create, as a damaged TGA does.
TEST(BadImage, AMissingPictureIsQuietAndADamagedOneAborts) {
    constexpr char kMissing[] = R"(
        #include <default.c>
        void main() {
            warn_level = 3;
            wait(1);
            BMAP* kept = bmap_createblack(4, 4, 32);
            if (bmap_create("missing.png") == NULL && bmap_load(kept, "missing.png", 0) == NULL) diag("\nnull");
            if (bmap_width(kept) == 4) diag("\nkept");
            sys_exit(NULL);
        })";
    ScriptTest missing("main.c", kMissing);
    missing.With("video").With("log null").With("log kept").Run();

    constexpr char kDamaged[] = R"(
        #include <default.c>
        void main() {
            wait(1);
            bmap_create("bad.png");
            diag("\nwent on");
            sys_exit(NULL);
        })";
    ScriptTest damaged("main.c", kDamaged);
    damaged.folder.Write("bad.png", "this is not a picture");
    damaged.With("video").With("box ok E1115: bad.png: Bad format").With("status 1").With("no-log went on").Run();
}

}  // namespace
}  // namespace tesmar

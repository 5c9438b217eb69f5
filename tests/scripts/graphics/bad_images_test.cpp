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

}  // namespace
}  // namespace tesmar

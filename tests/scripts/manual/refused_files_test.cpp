// What the readers refuse, as file-formats.md lists it: BMP files other than bottom-up, uncompressed, 8 or 24 bits
// under the 40-byte header; a WAV whose "fmt " chunk does not come first; and a bitmap with alpha that bmap_save
// wrote as a BMP. A saved picture comes back at its texture's size.
#include <gtest/gtest.h>

#include <cstring>

#include "formats/image/image.h"
#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

Bytes Picture24() {
    PixelBuffer image{4, 2, 3};
    image.pixels.assign(image.RowBytes() * image.height, 0x80);
    return Bmp_Encode(image);
}

void Put32(Bytes& file, size_t at, uint32_t value) { std::memcpy(&file[at], &value, 4); }
void Put16(Bytes& file, size_t at, uint16_t value) { std::memcpy(&file[at], &value, 2); }

/// The same picture under a longer information header, as painting programs write by default.
Bytes WithHeaderOf(uint32_t size) {
    Bytes file = Picture24();
    file.insert(file.begin() + 54, size - 40, 0);
    Put32(file, 2, static_cast<uint32_t>(file.size()));
    Put32(file, 10, 14 + size);
    Put32(file, 14, size);
    return file;
}

Bytes TopDown() {
    Bytes file = Picture24();
    Put32(file, 22, static_cast<uint32_t>(-2));
    return file;
}

Bytes Compressed() {
    Bytes file = Picture24();
    Put32(file, 30, 1);
    return file;
}

Bytes ThirtyTwoBits() {
    Bytes file = Picture24();
    Put16(file, 28, 32);
    return file;
}

constexpr char kLoadPicture[] = R"(
    bmap* picture;
    function main() {
        picture = bmap_create("picture.bmp");
        if (picture == NULL) { diag("\nrefused"); } else { diag_var("\nloaded %.0f wide", bmap_width(picture)); }
        sys_exit(NULL);
    })";

struct Picture {
    const char* name;
    Bytes (*make)();
    bool loads;
};

class BmpFile : public testing::TestWithParam<Picture> {};

TEST_P(BmpFile, LoadsOnlyInItsOneLayout) {
    ScriptTest test("main.wdl", kLoadPicture);
    test.folder.Write("picture.bmp", GetParam().make());
    test.With(GetParam().loads ? "log loaded 4 wide" : "log refused").Run();
}

INSTANTIATE_TEST_SUITE_P(Manual, BmpFile,
                         testing::Values(Picture{"FortyByteHeader", Picture24, true},
                                         Picture{"HeaderOf108", [] { return WithHeaderOf(108); }, false},
                                         Picture{"HeaderOf124", [] { return WithHeaderOf(124); }, false},
                                         Picture{"TopRowFirst", TopDown, false},
                                         Picture{"Compressed", Compressed, false},
                                         Picture{"ThirtyTwoBits", ThirtyTwoBits, false}),
                         [](const testing::TestParamInfo<Picture>& info) { return std::string(info.param.name); });

/// A mono 16-bit WAV of a few samples, with `before` between "WAVE" and its "fmt " chunk.
Bytes Wav(std::string_view before) {
    Bytes file;
    auto text = [&](std::string_view s) { file.insert(file.end(), s.begin(), s.end()); };
    auto u32 = [&](uint32_t v) {
        file.insert(file.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    };
    auto u16 = [&](uint16_t v) { file.insert(file.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    const uint32_t samples = 2205;
    text("RIFF");
    u32(static_cast<uint32_t>(4 + before.size() + 24 + 8 + 2 * samples));
    text("WAVE");
    text(before);
    text("fmt ");
    u32(16);
    u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
    text("data");
    u32(2 * samples);
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) * 600));
    return file;
}

constexpr char kPlaySound[] = R"(
    void main() {
        warn_level = 0;
        SOUND* heard = snd_create("knock.wav");
        if (heard == NULL) diag("\nrefused"); else diag_var("\nplayed %.0f", snd_play(heard, 50, 0) != 0);
        sys_exit(NULL);
    })";

TEST(WavFile, MustBeginWithItsFormat) {
    const std::string junk("JUNK\x04\0\0\0\0\0\0\0", 12), list("LIST\x04\0\0\0INFO", 12);
    for (const auto& [before, refused] : {std::pair{std::string(), false}, {junk, true}, {list, true}}) {
        ScriptTest test("main.c", kPlaySound);
        test.folder.Write("knock.wav", Wav(before));
        test.With("without -NS");
        if (refused) test.With("log W1352: knock.wav: Can't play");
        test.With(refused ? "log refused" : "log played 1").Run();
    }
}

// What bmap_save writes of a bitmap with alpha: a BMP of 32 bits, which no reader takes, or a TGA, which comes back
// at the size of the bitmap's texture.
TEST(SavedPicture, ComesBackAsATgaAtItsTexturesSize) {
    ScriptTest test("main.c", R"(
        //@ video
        //@ log bmp refused
        //@ log tga 32 x 16
        void main() {
            wait(1);
            BMAP* painted = bmap_createblack(20, 12, 32);
            bmap_fill(painted, vector(0, 200, 0), 50);
            bmap_save(painted, "painted.bmp");
            bmap_save(painted, "painted.tga");
            if (bmap_create("painted.bmp") == NULL) diag("\nbmp refused");
            BMAP* back = bmap_create("painted.tga");
            diag_var("\ntga %.0f", bmap_width(back));
            diag_var(" x %.0f", bmap_height(back));
            sys_exit(NULL);
        })");
    test.With("file painted.bmp exists").Run();
}

}  // namespace
}  // namespace tesmar

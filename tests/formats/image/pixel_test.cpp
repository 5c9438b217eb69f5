// Pixel words, and the passes over texels.
#include "formats/image/pixel.h"

#include <gtest/gtest.h>

#include <array>

#include "formats/image/texels.h"

namespace tesmar {
namespace {

// Checks packing and unpacking of colours at fixed pixel words, then the in-place and
// source-to-target passes over grids of texels. The pixel test runs one table through both
// directions. The texel tests wrap a local array in a grid by GridOf, run a pass and compare the
// raw words, so the array must outlive the grid.
constexpr COLOR Color(int blue, int green, int red) {
    return {Var_FromInt(blue), Var_FromInt(green), Var_FromInt(red)};
}

template <typename Texel, size_t kCount>
TexelGrid GridOf(std::array<Texel, kCount>& texels, int width) {
    return {reinterpret_cast<uint8_t*>(texels.data()), width * int{sizeof(Texel)}, width, int{kCount} / width};
}

TEST(Pixel, PacksAndUnpacksEachFormat) {
    const struct {
        int code, alpha;
        // The input colour is the same for all rows: blue 255, green 128, red 320, which wraps to
        // 64 in the word. In 565 that is 8 << 11 | 32 << 5 | 31 = 0x441F, and blue comes back as
        // 31 * 8 = 248.
        uint32_t pixel;
        COLOR unpacked;
        int unpacked_alpha;
    } cases[] = {
        {kPixel8888, 100, 0xFF4080FF, Color(255, 128, 64), 100}, {kPixel888, 0, 0x4080FF, Color(255, 128, 64), 100},
        {kPixel565, 0, 0x441F, Color(248, 128, 64), 100},        {kPixel1555, 50, 0x221F, Color(248, 128, 64), 0},
        {kPixel1555, 51, 0xA21F, Color(248, 128, 64), 100},      {kPixel4444, 100, 0xF48F, Color(240, 128, 64), 94},
        {kPixel88, 100, 0x80FF, Color(255, 128, 7), 100},        {kPixelFloat, 100, 0, Color(7, 7, 7), 100},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.code);
        EXPECT_EQ(Pixel_Pack(Color(255, 128, 256 + 64), Var_FromInt(test.alpha), test.code), test.pixel);
        // The 7s show which channels a format leaves alone: 88 has no red, and kPixelFloat touches
        // none of them.
        COLOR color = Color(7, 7, 7);
        EXPECT_EQ(Var_ToInt(Pixel_Unpack(test.pixel, test.code, color)), test.unpacked_alpha);
        EXPECT_EQ(color, test.unpacked);
    }
}

TEST(Texels, AlphaFollowsBrightness) {
    std::array<uint16_t, 3> narrow = {0x0000, 0xF555, 0x0FFF};
    Texels_BrightnessAlpha4444(GridOf(narrow, 3), -15);
    EXPECT_EQ(narrow, (std::array<uint16_t, 3>{0xF000, 0xA555, 0x0FFF}));

    std::array<uint32_t, 2> wide = {0xFF111111, 0x00FFFFFF};
    Texels_BrightnessAlpha8888(GridOf(wide, 2), 40);
    EXPECT_EQ(wide, (std::array<uint32_t, 2>{0x28111111, 0xFFFFFFFF}));
    // This pass runs on the result of the one before; its factor of -100 brings both alphas down
    // to 0.
    Texels_BrightnessAlpha8888(GridOf(wide, 2), -100);
    EXPECT_EQ(wide, (std::array<uint32_t, 2>{0x00111111, 0x00FFFFFF}));
}

TEST(Texels, SlopesLeanAwayFromAPeakAndWrapAround) {
    std::array<uint32_t, 9> heights = {0x646464};  // in the top left corner
    std::array<uint16_t, 9> slopes;
    Texels_BumpMap(GridOf(heights, 3), GridOf(slopes, 3));
    // The low byte holds left minus right, the high byte upper minus lower. Texel 2 finds the peak
    // to its right by wrapping round, which gives -100, or 0x9C.
    EXPECT_EQ(slopes, (std::array<uint16_t, 9>{0, 0x0064, 0x009C, 0x6400, 0, 0, 0x9C00, 0, 0}));

    std::array<uint32_t, 9> normals;
    // A height of 100 / 255 times 5.1 is 2, spread over the two texels between neighbours: a slope
    // of 1. The peak's own height 0x64 ends up in the top byte.
    Texels_NormalMap(GridOf(heights, 3), GridOf(normals, 3), 5.1f);  // slopes of 45 degrees
    EXPECT_EQ(normals[0], 0x648080FFu);
    EXPECT_EQ(normals[1], 0x00DA80DAu);
    EXPECT_EQ(normals[6], 0x008025DAu);
}

}  // namespace
}  // namespace tesmar

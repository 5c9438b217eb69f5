// Loading bitmaps and fonts, and making, converting and saving their textures.
#include <cstdio>

#include "core/objects/engine_vars.h"
#include "device_fixture.h"
#include "gfx/bitmap/convert.h"
#include "gfx/device/caps.h"
#include "gfx/font/font.h"

namespace tesmar {
namespace {

constexpr uint32_t kOpaque = 0xFF000000;

/// Gives a variable another value for a while.
class Setting {
public:
    // Stores the raw value, so a fixed-point variable must be given a converted one, as with
    // Var_FromInt.
    Setting(int32_t& variable, int32_t value) : variable_(variable), old_value_(std::exchange(variable, value)) {}
    // Runs also when a failed ASSERT leaves the test early, so later tests find the old value.
    ~Setting() { variable_ = old_value_; }

private:
    int32_t& variable_;
    int32_t old_value_;
};

using BitmapTest = DeviceTest;

TEST_F(BitmapTest, ANameMayHoldACellOrTheSizeOfABlankBitmap) {
    Graphics().AddFile("cells.tga", Tga_Encode(Quarters()));
    // A cell is written as name#x#y#width#height, and a size of 0 takes the whole image. A blank
    // bitmap is #width x height with an optional format, which is 4 bytes a pixel if left out.
    const struct {
        const char* name;
        int width, height, format;
        uint32_t first_pixel;
    } cases[] = {
        {"cells.tga#3#0#3#2", 3, 2, 3, kOpaque | kGreen},
        {"CELLS.TGA#0#2#1#2", 1, 2, 3, kOpaque | kBlue},
        {"cells.tga#3#2#0#0", 6, 4, 3, kOpaque | kRed},
        {"#16x8", 16, 8, 4, 0},
        {"#16X8x565", 16, 8, 2, kOpaque},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        BMAP* bitmap = Bmap_FindOrLoad(test.name);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(std::tie(bitmap->width, bitmap->height, bitmap->format),
                  std::tie(test.width, test.height, test.format));
        EXPECT_EQ(Pixels(bitmap).At(0, 0), test.first_pixel);

        // Kept apart, since the bitmap can't be asked for it after the last release.
        const int32_t handle = bitmap->handle;
        // Finding the bitmap again adds a second reference, so the first release leaves it alive
        // and only the second one frees it.
        EXPECT_EQ(Bmap_FindOrLoad(test.name), bitmap);
        Bmap_Release(bitmap);
        EXPECT_EQ(Bmap_FromHandle(handle), bitmap);
        Bmap_Release(bitmap);
        EXPECT_EQ(Bmap_FromHandle(handle), nullptr);
    }
    // The image is 6 x 4: a cell from 4 with width 3 ends at 7, negative sizes are refused, and 1
    // + 2147483647 would overflow a signed 32-bit sum.
    for (const char* bad :
         {"cells.tga#4#0#3#2", "cells.tga#3#2#-3#-2", "cells.tga#1#0#2147483647#1", "none.tga", "cells", ""}) {
        EXPECT_EQ(Bmap_Create(bad), nullptr) << bad;
    }
}

TEST_F(BitmapTest, AFontsShapeComesFromItsSource) {
    for (const auto& [name, width, height] :
         {std::tuple("a.bmp", 352, 20), {"b.bmp", 256, 128}, {"c.bmp", 512, 64}, {"d.bmp", 20, 8}}) {
        Graphics().AddFile(name, Bmp_Encode(Paint(width, height, 3, [](int, int) { return 0; })));
    }
    using Shape = std::array<int, 4>;  // width or style, height, glyphs, glyphs in a row
    // Without a size, the glyph grid is worked out from the image: 352 x 20 holds 11 glyphs of 32
    // x 20, and 256 x 128 holds 32 x 8 = 256 of 8 x 16. A given size overrides this, so 16 x 32
    // leaves 16 x 4 = 64 glyphs.
    const struct {
        const char* source;
        int width, height;
        // Left empty where Font_Create must return null, as for a glyph width of 7, which doesn't
        // divide 256.
        std::optional<Shape> shape;
    } cases[] = {
        {"a.bmp", 0, 0, Shape{32, 20, 11, 11}},
        {"b.bmp", 0, 0, Shape{8, 16, 256, 32}},
        {"c.bmp", 0, 0, Shape{16, 16, 128, 32}},
        {"b.bmp", 16, 32, Shape{16, 32, 64, 16}},
        {"Arial#14bi", 0, 0, Shape{3, 14, 0, kTrueTypeFont}},
        {"Arial", 0, 0, Shape{0, 12, 0, kTrueTypeFont}},
        {"b.bmp", 2, 20, Shape{2, 20, 0, kTrueTypeFont}},
        {"d.bmp", 0, 0},
        {"b.bmp", 7, 16},
        {"b.bmp", 4, 4},
        {"b.bmp", 8, -16},
    };
    for (const auto& test : cases) {
        const FONT* font = Font_Create(test.source, nullptr, test.width, test.height);
        const auto shape =
            font ? std::optional(Shape{font->char_width, font->char_height, font->char_count, font->glyphs_per_row})
                 : std::nullopt;
        EXPECT_EQ(shape, test.shape) << test.source << " " << test.width;
    }
}

TEST_F(BitmapTest, TheFormatFollowsPixelsFlagsAndDepthSetting) {
    // A texture depth of 4 selects compression for 2-byte pixels, but not for blank bitmaps or
    // 3-byte pixels.
    const struct {
        int bytes;
        uint32_t flags;
        int depth;
        D3DFORMAT format;
    } cases[] = {
        {2, 0, 24, D3DFMT_R5G6B5},
        {2, kBmapColorKey, 24, D3DFMT_A1R5G5B5},
        {2, kBmapAlpha, 24, D3DFMT_A4R4G4B4},
        {2, kBmapColorKey, 4, D3DFMT_DXT1},
        {2, kBmapAlpha, 4, D3DFMT_DXT5},
        {2, kBmapBlank, 4, D3DFMT_R5G6B5},
        {3, kBmapColorKey, 4, D3DFMT_A8R8G8B8},
    };
    for (const auto& test : cases) {
        // Lives for one round of the loop, so each case starts from the original depth.
        const Setting depth(ev::d3d_texdepth, Var_FromInt(test.depth));
        BMAP* bitmap = MakeBitmap(Paint(8, 8, test.bytes, [](int, int) { return 0xFFFFFF; }), test.flags);
        // White has every bit of each channel set, so no format, however coarse, may change it.
        EXPECT_EQ(Pixels(bitmap).At(7, 7), kOpaque | kWhite);
        EXPECT_EQ(bitmap->texture_format, test.format) << test.bytes << " " << test.flags;
    }
}

TEST_F(BitmapTest, AnOversizedImageIsScaledAndItsPixelsStayInBounds) {
    // 300 rounds up to 512, twice this limit, so the image is halved to 150 across. Its 200 rows
    // fit into 256 and stay as they are.
    const Setting limit(D3D_Caps().max_texture_size, 256);
    const var memory = ev::d3d_texbmaps;
    BMAP* bitmap = MakeBitmap(Paint(300, 200, 3, [](int x, int) { return x < 200 ? kRed : kBlue; }));
    // Column 110 comes from about 220 in the source, beyond the edge at 200 where blue begins.
    EXPECT_EQ(Pixels(bitmap).At(110, 199), kOpaque | kBlue);
    EXPECT_EQ(bitmap->texture_width, 512);
    EXPECT_EQ(Tex_ImageSize(bitmap), (ScreenSize{150, 200}));
    EXPECT_GT(ev::d3d_texbmaps, memory);

    EXPECT_FALSE(Bmap_WritePixel(bitmap, 0, 0, 1)) << "not locked";
    ASSERT_TRUE(Bmap_LockSurface(bitmap));
    EXPECT_TRUE(Bmap_FillPixels(bitmap, kOpaque | kGreen));
    // The mask drops alpha, so only the color is compared.
    EXPECT_EQ(Bmap_ReadPixel(bitmap, 149, 199) & kWhite, kGreen);
    // Column 150 is the first one past the scaled image, though still inside the texture.
    EXPECT_EQ(Bmap_ReadPixel(bitmap, 150, 199), 0u);
    for (const auto& [x, y] : {std::pair(256, 0), {0, 256}, {-1, 0}}) EXPECT_FALSE(Bmap_WritePixel(bitmap, x, y, 1));
    Bmap_Remove(bitmap);
    // Removing the bitmap must give back exactly the memory that its texture was counted for.
    EXPECT_EQ(ev::d3d_texbmaps, memory);
}

TEST_F(BitmapTest, StoredMipLevelsAreLoadedAsFarAsTheTextureHasLevels) {
    // An 8 x 8 image with all its levels has 64 + 16 + 4 + 1 = 85 pixels. Level 0 is red, level 1
    // green, and levels 2 and 3 are blue.
    PixelBuffer levels = Paint(85, 1, 3, [](int i, int) { return i < 64 ? kRed : i < 80 ? kGreen : kBlue; });
    // The pixels were painted as one long row; from here on the size describes level 0, and the
    // smaller levels follow it in the buffer.
    levels.width = levels.height = 8;
    // Only one level beyond the first is announced as stored, so level 3 must be derived from the
    // green one and not read from the blue pixels.
    BMAP* bitmap = MakeBitmap(levels, kBmapStoredMips | kBmapMipmaps | 1);
    EXPECT_EQ(Pixels(bitmap, 1).At(3, 3), kOpaque | kGreen);
    EXPECT_EQ(Pixels(bitmap, 3).At(0, 0), kOpaque | kGreen);

    const Setting level_limit(ev::mip_levels, Var_FromInt(3));
    // Three further levels are stored, but the texture may have only three in total, so the last
    // one has no place to go.
    bitmap = MakeBitmap(levels, kBmapStoredMips | 3);
    EXPECT_EQ(Pixels(bitmap, 2).At(1, 1), kOpaque | kBlue);
    EXPECT_EQ(bitmap->mip_levels, 3);
}

TEST_F(BitmapTest, AlphaComesFromTheFirstPixelOrFromBrightnessAndGoesWithTheTexture) {
    {
        // Makes the color of the first pixel, here red, the transparent one. The braces end the
        // setting before the flare is made.
        const Setting automatic(ev::d3d_autotransparency, kVarOne);
        BMAP* keyed = MakeBitmap(Quarters());
        Bmap_GetTexture(keyed, kAlphaColorKey);
        EXPECT_EQ(Pixels(keyed).At(2, 1), kRed);
        EXPECT_EQ(Pixels(keyed).At(5, 3), kOpaque | kBlack);
    }
    // 0xF800 is pure red in 5-6-5. The average of 255, 0 and 0 is 85, or 0x55, which is the alpha
    // expected below.
    BMAP* flare = MakeBitmap(Paint(2, 2, 2, [](int, int) { return 0xF800; }));
    for (int round = 0; round < 2; ++round) {
        Bmap_GetTexture(flare, 15);
        EXPECT_EQ(Pixels(flare).At(1, 1), 0x55000000 | kRed) << round;
        // The second round builds the texture anew from the same bitmap and must arrive at the
        // same alpha.
        Tex_Release(flare);
    }
}

TEST_F(BitmapTest, AStripBecomesACubeThatRefusesWhatNeedsAPlainTexture) {
    // Six cells of 8 x 8, each painted with its own number from 0 to 5, so a face shows which cell
    // it came from.
    BMAP* strip = MakeBitmap(Paint(48, 8, 3, [](int x, int) { return x / 8; }));
    ASSERT_TRUE(Bmap_Convert(strip, kConvertCubeMap));
    const auto face = [&](int number) {
        return Pixels(*Tex_Surface(*strip->texture, 0, D3DCUBEMAP_FACES(number)), kWhite);
    };
    // Indexed by Direct3D's face order, +X, -X, +Y, -Y, +Z, -Z: the +X face takes cell 2, for
    // example.
    const uint32_t cell_of_face[] = {2, 0, 5, 4, 1, 3};
    for (int number = 0; number < 6; ++number) EXPECT_EQ(face(number).At(7, 7), cell_of_face[number]);

    BMAP* patch = MakeBitmap(Quarters());
    // A blit counts faces and not the cells of the strip: 40 / 8 is face 5, which the conversion
    // had filled from cell 3. At 48 it would be face 6, which doesn't exist.
    EXPECT_TRUE(Bmap_Blit(strip, patch, {.x = 40}, {}));
    EXPECT_EQ(face(5).At(0, 0), kRed);
    EXPECT_FALSE(Bmap_Blit(strip, patch, {.x = 48}, {}));
    EXPECT_FALSE(Bmap_Blit(patch, strip, {}, {0, 0, 1, 1}));
    EXPECT_FALSE(Bmap_LockSurface(strip));
    EXPECT_FALSE(Bmap_Convert(strip, kConvertNormalMap));
}

TEST_F(BitmapTest, BlitsAndConversionsKeepWhatWasPainted) {
    BMAP* canvas = Bmap_CreateBlank(16, 16, 3);
    // Stretches the 6 columns to 12, so they cover 2 to 13, and the green quarter reaches column
    // 12.
    ASSERT_TRUE(Bmap_Blit(canvas, MakeBitmap(Quarters()), {.x = 2, .width = 12}, {}));
    // Copies 4 red pixels from row 0 to the start of row 8. Source and target lie apart, whereas
    // the next blit would overlap itself and is refused.
    ASSERT_TRUE(Bmap_Blit(canvas, canvas, {.y = 8}, {2, 0, 4, 1}));
    EXPECT_FALSE(Bmap_Blit(canvas, canvas, {.x = 1}, {}));
    // The values come from different enums, so each is turned into an int to give the list one
    // type. Full red and green survive all these formats, which allows an exact comparison.
    for (const int mode : {int{kConvertMipmaps}, int{D3DFMT_R5G6B5}, int{D3DFMT_A32B32G32R32F}}) {
        ASSERT_TRUE(Bmap_Convert(canvas, mode));
        EXPECT_EQ(Pixels(canvas).At(12, 0), kOpaque | kGreen) << mode;
        EXPECT_EQ(Pixels(canvas).At(3, 8), kOpaque | kRed) << mode;
        EXPECT_EQ(canvas->mip_levels, 4);
    }
    ASSERT_TRUE(Bmap_Convert(canvas, kConvertNormalMap, 5));
    // The surroundings of this pixel are evenly black, so the normal points straight up: 0x80,
    // 0x80, 0xFF.
    EXPECT_EQ(Pixels(canvas).At(10, 12), 0x008080FFu);

    BMAP* peak = MakeBitmap(Paint(4, 4, 3, [](int x, int y) { return x == 1 && y == 1 ? 100 : 0; }));
    ASSERT_TRUE(Bmap_Convert(peak, kConvertBumpMap));
    Bmap_LockSurface(peak);
    // The pixel has 100 on its left and 0 on its right, and this slope of 100 is expected in the
    // low byte.
    EXPECT_EQ(Bmap_ReadPixel(peak, 2, 1), 100u);
}

TEST_F(BitmapTest, EachSavedFormatLoadsBackAndNotFromTheCache) {
    for (const char* name : {"gfx_saved.bmp", "gfx_saved.tga", "gfx_saved.png", "gfx_saved.dds", "gfx_saved.jpg"}) {
        SCOPED_TRACE(name);
        // Both colors are saved under one name, so an image kept from the first round would show
        // red in the second.
        for (const uint32_t color : {kRed, kBlue}) {
            ASSERT_TRUE(
                Bmap_Save(MakeBitmap(Paint(32, 32, 3, [=](int, int y) { return y < 16 ? color : kBlack; })), name));
            BMAP* loaded = Bmap_Create(name);
            ASSERT_TRUE(loaded);
            Bmap_GetTexture(loaded, kAlphaColorKey);
            // The tolerance is for JPEG, which doesn't keep colors exactly.
            EXPECT_TRUE(Near(Pixels(loaded).At(1, 1), kOpaque | color, 4));
            EXPECT_EQ(Pixels(loaded).At(30, 30), 0u) << "keyed";
        }

        // Into a smaller bitmap: its size, pixels and texture must agree afterwards.
        BMAP* small = MakeBitmap(Quarters());
        // The texture has to exist before the load, to see that its old size of 8 x 4 is kept and
        // filled.
        Bmap_GetTexture(small);
        ASSERT_TRUE(Bmap_LoadImage(small, name, false));
        EXPECT_EQ(Tex_ImageSize(small), (ScreenSize{8, 4}));
        // Forces a new texture from the bitmap's own pixels, which are now 32 wide, so column 31
        // exists.
        Tex_Release(small);
        EXPECT_TRUE(Near(Pixels(small).At(31, 1), kOpaque | kBlue, 4));
        std::remove(name);
    }
    EXPECT_FALSE(Bmap_Save(MakeBitmap(Quarters()), "gfx_saved.jpeg"));
    EXPECT_FALSE(Bmap_Save(MakeBitmap(Quarters()), "no_such_folder\\a.bmp"));
}

TEST_F(BitmapTest, ABitmapOfAWholeFileOwnsItsPixelsApartFromLaterBitmapsOfTheFile) {
    const char* name = "gfx_whole.tga";
    ASSERT_TRUE(Bmap_Save(MakeBitmap(Quarters()), name));
    BMAP* whole = Bmap_Create(name);
    ASSERT_TRUE(whole);
    const uint32_t first = Pixels(whole).At(0, 0);
    // Wipes the bitmap's pixels in place; size_t{1} makes the whole product a size_t.
    std::memset(whole->pixels, 0, size_t{1} * whole->width * whole->height * whole->format);
    Tex_Release(whole);
    // Confirms that the wipe reached the texture, without which the comparisons below would prove
    // nothing.
    ASSERT_NE(Pixels(whole).At(0, 0), first);

    // A cell is loaded before and after the whole file, so pixels shared with the wiped bitmap
    // would show in either order.
    for (const char* again : {"gfx_whole.tga#0#0#2#2", "gfx_whole.tga", "gfx_whole.tga#0#0#2#2"}) {
        BMAP* other = Bmap_Create(again);
        ASSERT_TRUE(other) << again;
        EXPECT_EQ(Pixels(other).At(0, 0), first) << again;
        Bmap_Remove(other);
    }
    Bmap_Remove(whole);
    std::remove(name);
}

TEST_F(BitmapTest, ACutFileIsReportedOnceAndLeavesABlankBitmap) {
    for (const char* name : {"gfx_cut.png", "gfx_cut.dds"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Bmap_Save(MakeBitmap(Paint(64, 64, 3, [](int x, int y) { return x * y * 0x9E3779u; })), name));
        BMAP* bitmap = Bmap_Create(name);
        std::remove(name);
        // The byte count is width * height * format, so halving the format makes the data end
        // halfway.
        bitmap->format /= 2;
        Bmap_GetTexture(bitmap);
        // The second call must find the blank texture and not try again, which is why just one
        // message is expected.
        EXPECT_TRUE(Bmap_GetTexture(bitmap));
        EXPECT_EQ(BareGraphics::TakeMessages(), std::vector<std::string>{"Can't create DirectX texture unnamed"});
    }
}

TEST_F(BitmapTest, AFrameIsCutFromAFileInMemory) {
    BMAP frame = {};
    // The offset of 3 given to the load starts the frame at the right half of the 6-pixel image,
    // whose first pixel is green.
    Bmap_Init(&frame, 3, 4, 0, nullptr, 0);
    ASSERT_TRUE(Bmap_LoadImage(&frame, Bmp_Encode(Quarters()), 3));
    EXPECT_EQ(Pixels(&frame).At(0, 0), kOpaque | kGreen);
    // The BMAP itself is on the stack, so only its pixels are freed here.
    Bmap_FreePixels(&frame);
}

}  // namespace
}  // namespace tesmar

// What quads, lines and true-type text put on the screen and into render targets.
#include "gfx/draw/quad.h"

#include <numbers>

#include "device_fixture.h"
#include "gfx/bitmap/capture.h"
#include "gfx/bitmap/convert.h"
#include "gfx/bitmap/render_target.h"
#include "gfx/draw/line.h"
#include "gfx/draw/video_texture.h"
#include "gfx/font/font.h"
#include "gfx/font/true_type.h"
#include "gfx/state/render_state.h"

namespace tesmar {
namespace {

using QuadTest = DeviceTest;

TEST_F(QuadTest, EveryTexelLandsOnItsOwnPixels) {
    // Every texel encodes its own position: (3, 1) is 0x3020FF. The blue of 0xFF also keeps it
    // distinct from the background.
    BMAP* bitmap = MakeBitmap(Paint(5, 3, 3, [](int x, int y) { return 0x10 * x << 16 | 0x20 * y << 8 | 0xFF; }));
    const struct {
        const char* what;
        Quad quad;
        ScreenSize size;
        // Gives the texel expected at a pixel counted from the quad's top left corner. For the
        // mirrored cell, x = 0 shows column 3 and x = 5 shows column 1, so a negative scale flips
        // the image but not the place it covers.
        std::function<std::pair<int, int>(int, int)> texel;
    } cases[] = {
        {"whole", {}, {5, 3}, [](int x, int y) { return std::pair(x, y); }},
        {"cell", {.source = {2, 1, 2, 2}}, {2, 2}, [](int x, int y) { return std::pair(x + 2, y + 1); }},
        {"doubled", {.scale_x = 2, .scale_y = 2}, {10, 6}, [](int x, int y) { return std::pair(x / 2, y / 2); }},
        {"mirrored cell",
         {.source = {1, 0, 3, 3}, .scale_x = -2, .scale_y = -1},
         {6, 3},
         [](int x, int y) { return std::pair(3 - x / 2, 2 - y); }},
    };
    for (auto test : cases) {
        SCOPED_TRACE(test.what);
        ClearScreen();
        // The fraction of 10.7 is dropped: the first column is 10, not 11.
        test.quad.x = 10.7f, test.quad.y = 20, test.quad.bitmap = bitmap;
        Draw_Quad(test.quad);
        const Pixels screen = Screen();
        // Whatever the quad does not cover must still be background, so a spill of one pixel
        // shows: 1585 for the whole bitmap of 5 x 3.
        EXPECT_EQ(screen.Count({0, 0, 40, 40}, kBackground), 1600 - test.size.width * test.size.height);
        for (int y = 0; y < test.size.height; ++y) {
            for (int x = 0; x < test.size.width; ++x) {
                const auto [u, v] = test.texel(x, y);
                EXPECT_EQ(screen.At(10 + x, 20 + y), 0x10u * u << 16 | 0x20 * v << 8 | 0xFF) << x << "," << y;
            }
        }
    }
}

TEST_F(QuadTest, ALargerSourceTilesAndAnAngleTurnsCounterClockwise) {
    BMAP* bitmap = MakeBitmap(Paint(8, 8, 3, [](int x, int y) { return x >= 4 && y < 4 ? kRed : kBlue; }));
    // A source of twice the size repeats the bitmap four times, with 16 red pixels in each copy.
    // Pixel (13, 9) is texel (5, 1).
    Draw_Quad({.bitmap = bitmap, .source = {0, 0, 16, 16}});
    // The turn is a quarter around (44, 4), the centre of the quad, which takes the red corner
    // from the top right to the top left.
    Draw_Quad({.x = 40, .bitmap = bitmap, .rotation = {std::numbers::pi_v<float> / 2, 44, 4}});
    const Pixels screen = Screen();
    EXPECT_EQ(screen.Count({0, 0, 16, 16}, kRed), 64);
    EXPECT_EQ(screen.At(13, 9), kRed);
    EXPECT_EQ(screen.At(41, 2), kRed);
    EXPECT_EQ(screen.At(46, 2), kBlue);
}

TEST_F(QuadTest, FlagsChooseHowColoursMix) {
    const auto flat = [](int bytes, uint32_t pixel) {
        return MakeBitmap(Paint(4, 4, bytes, [=](int, int) { return pixel; }));
    };
    const struct {
        const char* what;
        Quad quad;
        // Blending at 127 puts white at about half over the background: red is 0x20 + 0xDF * 127 /
        // 255 = 0x8F. With an alpha channel the pixel's 0x80 counts alone; multiplied by 127 as
        // well, it would leave only a quarter. Doubling gives 2 * 0x40 * 0x80 / 0xFF = 0x40 for
        // green.
        uint32_t expected;
    } cases[] = {
        {"no bitmap", {.source = {0, 0, 4, 4}, .color = 0x123456}, 0x123456},
        {"black", {.bitmap = flat(3, kBlack)}, kBlack},
        {"keyed black", {.bitmap = flat(3, kBlack), .flags = kQuadOverlay}, kBackground},
        {"keyed 16-bit black", {.bitmap = flat(2, 0), .flags = kQuadKeyBlack}, kBackground},
        {"keyed palette black", {.bitmap = flat(1, 0), .flags = kQuadOverlay}, kBackground},
        {"keyed colour", {.bitmap = flat(2, 0xF800), .flags = kQuadOverlay}, kRed},
        {"palette", {.bitmap = flat(1, 255)}, kWhite},
        {"translucent", {.bitmap = flat(3, kWhite), .flags = kQuadTranslucent | QuadAlpha(127)}, 0x8F9FAF},
        {"own alpha", {.bitmap = flat(4, 0x80FFFFFF), .flags = kQuadOverlay | QuadAlpha(127)}, 0x90A0B0},
        {"doubled colour", {.bitmap = flat(3, 0x404040), .flags = kQuadDoubleColor, .color = 0xFF8000}, 0x804000},
    };
    const auto draw_all = [&] {
        float x = 0;
        for (auto test : cases) {
            // The quads are four pixels wide and stand side by side, so case i is sampled at
            // column 4 * i + 1.
            test.quad.x = std::exchange(x, x + 4);
            Draw_Quad(test.quad);
        }
    };
    draw_all();
    const Pixels screen = Screen();
    for (int i = 0; i < std::ssize(cases); ++i)
        EXPECT_TRUE(Near(screen.At(4 * i + 1, 1), cases[i].expected)) << cases[i].what;

    // Besides testing the reset, this clears the screen to the same background, so the two
    // pictures can be compared byte for byte.
    ResetDevice();
    {
        // The batch has to end with this scope, before the screen is read.
        const QuadBatch batch;
        draw_all();
    }
    EXPECT_TRUE(Screen() == screen) << "in a batch, after a reset";
}

TEST_F(QuadTest, ABatchKeepsTheOrderOfAllThatIsDrawnChangedAndRemoved) {
    BMAP* bitmap = MakeBitmap(Quarters());
    {
        const QuadBatch batch;
        Draw_Quad({.bitmap = bitmap});
        // A long run on the same spot; the line that follows must come out above the whole of it.
        for (int i = 0; i < 3000; ++i) Draw_Quad({.x = 10, .bitmap = bitmap, .flags = kQuadSameState});
        // The line crosses row 1 from column 0 to 20. The quad drawn next at x = 14 must cover it
        // again, which is why white is counted up to column 14 and pixel (15, 1) is red.
        Draw_Line({0.7f, 1.2f, 0}, {20.9f, 1.9f, 0}, 0xFFFFFFFF, 0xFFFFFFFF);
        Draw_Quad({.x = 14, .bitmap = bitmap});
        // The earlier quads are still in the open batch but must show the old pixels, while the
        // one at x = 30 shows the new colour.
        Bmap_LockSurface(bitmap);
        Bmap_FillPixels(bitmap, 0xFF00FFFF);
        Bmap_UnlockSurface(bitmap);
        Draw_Quad({.x = 30, .bitmap = bitmap});
        // The bitmap goes away before the batch ends, and its last quad must appear all the same.
        Bmap_Remove(bitmap);
    }
    const Pixels screen = Screen();
    EXPECT_EQ(screen.At(10, 0), kRed);
    EXPECT_EQ(screen.Count({0, 1, 14, 2}, kWhite), 14);
    EXPECT_EQ(screen.At(15, 1), kRed);
    EXPECT_EQ(screen.At(30, 0), 0x00FFFFu);
}

TEST_F(QuadTest, RenderTargetsNestAndAlwaysLeadBackToTheScreen) {
    BMAP* outer = Bmap_CreateBlank(20, 10, 3);
    BMAP* inner = MakeBitmap(Quarters());
    const auto fill = [](uint32_t color, int size) { Draw_Quad({.source = {0, 0, size, size}, .color = color}); };

    ASSERT_TRUE(Bmap_RenderTarget(outer, 0, 0));
    // Keeping the image leaves the quarters in place, so that only the pixel at (0, 0) turns
    // white.
    ASSERT_TRUE(Bmap_RenderTarget(inner, kTargetKeepImage, 0));
    fill(kWhite, 1);
    // Leads back to the outer target, not straight to the screen.
    Bmap_RenderTarget(nullptr, 0, 0);
    EXPECT_EQ(RenderTarget_Size(), (ScreenSize{20, 10}));
    // Far larger than the 20 x 10 target, so it must be clipped there and leave the screen
    // untouched.
    fill(kGreen, 100);
    Draw_Quad({.x = 10, .bitmap = inner});
    // Selecting the current target again must neither nest deeper nor wipe it: two steps back
    // reach the screen after three repeats.
    for (int i = 0; i < 3; ++i) Bmap_RenderTarget(outer, 0, 0);
    for (int i = 0; i < 2; ++i) Bmap_RenderTarget(nullptr, 0, 0);
    Draw_Quad({.x = 100, .y = 100, .bitmap = outer});

    const Pixels screen = Screen();
    EXPECT_EQ(screen.At(0, 0), kBackground);
    EXPECT_EQ(screen.At(119, 109), kGreen);
    EXPECT_EQ(screen.At(110, 100), kWhite);
    // Screen pixel (111, 103) is (11, 3) in the outer target and (1, 3) in the inner one, in its
    // blue quarter.
    EXPECT_EQ(screen.At(111, 103), kBlue);
}

TEST_F(QuadTest, ATargetLargerThanTheScreenNeedsItsOwnDepthSurface) {
    BMAP* large = Bmap_CreateBlank(256, 256, 4);
    Bmap_RenderTarget(large, 0, 0);
    // Direct3D 9 wants a depth surface at least as large as the target, and the screen's is only
    // 160 x 120, so the screen stays selected.
    EXPECT_EQ(RenderTarget_Size(), kScreen);
    ASSERT_TRUE(D3D_MakeDepthTarget(large));
    ResetDevice();

    Bmap_RenderTarget(large, 0, 0);
    // This place lies outside the screen's size, so it is only reached if the viewport has grown
    // with the target.
    Draw_Quad({.x = 250, .y = 250, .source = {0, 0, 4, 4}, .color = kRed});
    Bmap_RenderTarget(nullptr, 0, 0);
    EXPECT_EQ(Pixels(large).At(251, 251), 0xFF000000 | kRed);
}

TEST_F(QuadTest, ACubeTargetIsStillACubeAfterAReset) {
    // Six faces of 8 x 8 side by side.
    BMAP* cube = Bmap_CreateBlank(48, 8, 3);
    ASSERT_TRUE(Bmap_Convert(cube, kConvertCubeMap));
    Bmap_RenderTarget(cube, 0, 0);
    ResetDevice();

    ASSERT_TRUE(Bmap_RenderTarget(cube, 2, 0));
    Draw_Quad({.source = {0, 0, 8, 8}, .color = kGreen});
    Bmap_RenderTarget(nullptr, 0, 0);
    ASSERT_TRUE(cube->flags & kBmapCubeMap);
    // Face 2 of the bitmap is Direct3D's positive X, which has the value 0 there, so the two
    // numberings differ.
    EXPECT_EQ(Pixels(*Tex_Surface(*cube->texture, 0, D3DCUBEMAP_FACE_POSITIVE_X), kWhite).At(7, 7), kGreen);
}

TEST_F(QuadTest, ACaptureScalesTheScreenAndOutlivesItsTexture) {
    Draw_Quad({.x = 80, .source = {0, 0, 80, 120}, .color = kRed});
    for (const int format : {2, 3, 4}) {
        BMAP* bitmap = Bmap_CreateBlank(20, 15, format);
        Screen_CaptureRequest(bitmap, true, true);
        // Without its texture the bitmap has to supply the captured pixels again from its own
        // copy.
        Tex_Release(bitmap);
        // The wider tolerance is for the 16-bit format: blue 0x60 becomes 12 of 31 and returns as
        // 0x63, three too many.
        EXPECT_TRUE(Near(Pixels(bitmap).At(2, 14), 0xFF000000 | kBackground, 4)) << format;
        EXPECT_TRUE(Near(Pixels(bitmap).At(19, 0), 0xFF000000 | kRed)) << format;
    }
}

TEST_F(QuadTest, TheVideoTextureCoversTheScreen) {
    IDirect3DTexture9* texture = VideoTex_Create(5, 3, 24);
    ASSERT_TRUE(texture);
    {
        const SurfaceLock lock(Tex_Surface(*texture));
        // The pitch may be wider than five pixels, so the fill goes by pitch and row count. Bytes
        // of 0xFF are white in any of the usual RGB layouts.
        std::memset(lock.Grid().bits, 0xFF, lock.Grid().pitch * lock.RowCount());
    }
    VideoTex_DrawFullscreen();
    VideoTex_Release();
    EXPECT_EQ(Screen().Count({0, 0, kScreen.width, kScreen.height}, kWhite), kScreen.width * kScreen.height);
}

TEST_F(QuadTest, TrueTypeTextStaysInItsMeasuredBoxAndLeavesTheStatesAlone) {
    FONT* font = Font_Create("Arial#24b");
    const int right = Font_DrawText("Hello", 10, 10, 0, font, kTextMeasureOnly);
    ASSERT_TRUE(right > 40 && right < 90) << right;
    // The font was made before the reset and must still draw after it.
    ResetDevice();

    BMAP* bitmap = MakeBitmap(Quarters());
    Draw_Quad({.y = 100, .bitmap = bitmap});
    Font_DrawText("Hello", 10, 10, 0xFFFFFFFF, font, 0);
    Font_DrawText("Hello", 150, 50, 0xFFFF0000, font, kTextRight);
    // Drawn like the quad before the text, so a state that the text left changed would show here.
    Draw_Quad({.x = 20, .y = 100, .bitmap = bitmap});
    const Pixels screen = Screen();
    EXPECT_GT(screen.Count({10, 10, right, 34}, kWhite), 100);
    // Equal counts mean that no white pixel lies outside the measured box.
    EXPECT_EQ(screen.Count({10, 10, right, 34}, kWhite), screen.Count({0, 0, 160, 120}, kWhite));
    // The text is right - 10 wide, so when it ends at 150 it begins at 160 - right.
    EXPECT_GT(screen.Count({160 - right, 50, 150, 74}, kRed), 100);
    EXPECT_EQ(screen.At(24, 101), kGreen);

    Font_SetWrapWidth(right);
    // The wrap width holds one word, so the text breaks into two lines of 24, and the result here
    // is the height.
    EXPECT_EQ(Font_DrawText("Hello Hello", 100, 0, 0, font, kTextMeasureOnly | kTextWordBreak | kTextCenter), 48);
    // The width is a setting outside the font object and would otherwise reach later tests.
    Font_SetWrapWidth(0);
}

}  // namespace
}  // namespace tesmar

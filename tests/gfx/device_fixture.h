// One device for all the tests that draw, since opening one takes seconds.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "base/text.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/surface.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/device.h"
#include "gfx/device/video.h"
#include "gfx/state/viewport.h"
#include "support/windows/bare_graphics.h"

namespace tesmar {

// Opens a single BareGraphics device on first use, shares it between the drawing tests, and helps
// them paint images, turn them into bitmaps and read surfaces back. SetUp makes sure that the
// device exists and fills the screen with kBackground; TearDown expects an empty message list, so
// a test that provokes messages has to take them itself. A test draws, then calls Screen(), which
// ends the scene and copies the back buffer, and compares the copy with colours or with another
// copy. Device state changed in one test can carry over into the next.
inline constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
inline constexpr uint32_t kBackground = 0x204060;

/// Whether each of the four channels is within the tolerance.
inline testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int(actual >> shift & 0xFF) - int(expected >> shift & 0xFF)) > tolerance) {
            return testing::AssertionFailure() << Str_Format("%08X is not %08X", actual, expected);
        }
    }
    return testing::AssertionSuccess();
}

/// The ARGB pixels of a surface.
class Pixels {
public:
    // The mask is applied in At, not here: kWhite drops the alpha byte, so that a pixel compares
    // directly with a 0xRRGGBB colour.
    explicit Pixels(IDirect3DSurface9& surface, uint32_t mask = 0xFFFFFFFF)
        : image_(Surface_Read(surface, nullptr, Surface_Size(surface), D3DFMT_A8R8G8B8).value()), mask_(mask) {}
    explicit Pixels(BMAP* bitmap, int level = 0) : Pixels(*Tex_Surface(*Bmap_GetTexture(bitmap), level)) {}

    uint32_t At(int x, int y) const { return reinterpret_cast<const uint32_t*>(image_.Row(y))[x] & mask_; }
    // Right and bottom are exclusive: {0, 0, 40, 40} covers 1600 pixels.
    int Count(const ScreenRect& rect, uint32_t color) const {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) count += At(x, y) == color;
        }
        return count;
    }
    // Compares the bytes as read, alpha included; the mask plays no part.
    bool operator==(const Pixels& other) const { return image_.pixels == other.image_.pixels; }

private:
    PixelBuffer image_;
    uint32_t mask_;
};

class DeviceTest : public testing::Test {
protected:
    static constexpr ScreenSize kScreen = {160, 120};

    static BareGraphics& Graphics() {
        struct Owner : testing::EmptyTestEventListener {
            std::optional<BareGraphics> graphics{kScreen};
            void OnTestProgramEnd(const testing::UnitTest&) override { graphics.reset(); }
        };
        static Owner* const owner = [] {
            auto* listener = new Owner;
            // The listener list takes ownership of the Owner, and the device is closed when the
            // test program ends rather than during static destruction.
            testing::UnitTest::GetInstance()->listeners().Append(listener);
            return listener;
        }();
        return *owner->graphics;
    }

    void SetUp() override {
        Graphics();
        ASSERT_TRUE(D3D_HasDevice());
        ClearScreen();
    }
    void TearDown() override { EXPECT_EQ(BareGraphics::TakeMessages(), std::vector<std::string>()); }

    static void ClearScreen() {
        // Blue comes first: 0x60, 0x40, 0x20 is kBackground, 0x204060.
        D3D_Clear({Var_FromInt(0x60), Var_FromInt(0x40), Var_FromInt(0x20)}, {0, 0, kScreen.width, kScreen.height});
    }

    /// The back buffer, as 0xRRGGBB.
    static Pixels Screen() {
        D3D_EndScene();
        SurfacePtr buffer;
        D3D_GetDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, buffer.Put());
        return Pixels(*buffer, kWhite);
    }

    static void ResetDevice() {
        // The detour over a width of 168 makes both calls ask for a new size, and the second
        // restores the 160 that the tests' coordinates rely on.
        for (const int width : {kScreen.width + 8, kScreen.width}) {
            ASSERT_EQ(Video_SetMode(0, 0, Var_FromInt(width), Var_FromInt(kScreen.height)), kVarOne);
        }
        ClearScreen();
    }

    /// An image whose pixels are the low bytes of what `pixel` gives for x and y.
    static PixelBuffer Paint(int width, int height, int bytes, const std::function<uint32_t(int, int)>& pixel) {
        PixelBuffer image = {width, height, bytes, bytes == 4, Bytes(width * height * bytes)};
        for (int i = 0; i < width * height; ++i) {
            const uint32_t value = pixel(i % width, i / width);
            // The low bytes come first in memory, so with three bytes 0xRRGGBB is stored as blue,
            // green, red.
            std::memcpy(&image.pixels[i * bytes], &value, bytes);
        }
        return image;
    }

    static BMAP* MakeBitmap(const PixelBuffer& image, uint32_t flags = 0) {
        BMAP* bitmap = Bmap_CreateBlank(image.width, image.height, image.bytes_per_pixel);
        bitmap->flags &= ~kBmapBlank;
        Bmap_ReplacePixels(bitmap, image.pixels, image.bytes_per_pixel, flags | (image.has_alpha ? kBmapAlpha : 0u));
        return bitmap;
    }

    /// 6 x 4 pixels in quarters: red and green above blue and black.
    static PixelBuffer Quarters() {
        return Paint(6, 4, 3, [](int x, int y) { return y < 2 ? (x < 3 ? kRed : kGreen) : (x < 3 ? kBlue : kBlack); });
    }
};

}  // namespace tesmar

// Flat rectangles on the screen, of which all panels, texts and full-screen passes are made.
#pragma once

#include <cstdint>

#include "base/var.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/screen_rect.h"

namespace tesmar {

/// The flags of a quad share their values with those of panels and texts; the top byte is the alpha.
enum QuadFlag : uint32_t {
    kQuadKeyBlack = 0x8,  ///< the same as kQuadOverlay
    kQuadTranslucent = 0x400,
    kQuadOverlay = 0x1000,  ///< black is transparent
    kQuadDoubleColor = 0x80000,
    kQuadFilter = 0x100000,
    kQuadSameState = 0x200000,  ///< as the whole word: keep states, texture and colour of the quad before
    kQuadOpaqueAlpha = 0xFF000000,
};

constexpr uint32_t QuadAlpha(uint8_t alpha) { return uint32_t{alpha} << 24; }

/// A turn about a point of the screen.
struct QuadRotation {
    float angle = 0;  ///< radians, counter-clockwise
    float center_x = 0;
    float center_y = 0;
};

struct Quad {
    float x = 0;  ///< the top left corner, in pixels
    float y = 0;
    BMAP* bitmap = nullptr;  ///< null fills the quad with the colour
    ImageCell source = {};   ///< repeats the bitmap where it is larger
    uint32_t flags = kQuadOpaqueAlpha;
    float scale_x = 1;  ///< negative mirrors
    float scale_y = 1;
    uint32_t color = 0xFFFFFF;  ///< 0xRRGGBB
    QuadRotation rotation = {};
};

/// Sets the states that the quad's flags ask for and draws it. Does nothing without a device.
void Draw_Quad(const Quad& quad);

/// Draws with the states that the caller has set. A negative source width or height reads backwards.
void Draw_QuadCore(const BMAP* bitmap, const ScreenRect& rect, ImageCell source, uint32_t argb,
                   const QuadRotation& rotation = {});

/// `Draw_QuadCore` such that each pixel of `rect` shows the texel at the same place of a screen-sized bitmap.
void Draw_ViewRectQuad(const BMAP* bitmap, const ScreenRect& rect, uint32_t argb);

/// An untextured rectangle, with the states that the caller has set.
void Draw_RectQuad(const ScreenRect& rect, uint32_t argb);

/// Clears a part of the render target to transparent black.
void Layer_ClearRect(var x, var y, var width, var height);

/// While one of these lives, neighbouring quads of equal state are drawn in one call. No script may run meanwhile.
class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

private:
    bool was_batching_;
};

}  // namespace tesmar

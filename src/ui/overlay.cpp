#include "ui/overlay.h"

#include "core/objects/engine_vars.h"
#include "gfx/bitmap/capture.h"
#include "gfx/device/device.h"
#include "gfx/draw/quad.h"
#include "gfx/font/font.h"
#include "ui/mouse/mouse.h"

namespace tesmar {
namespace {

constexpr ImageCell kBadgeCell = {162, 42, 30, 30};
constexpr int kBadgeMargin = 2;
constexpr int kBadgeFromFarEdge = 32;
constexpr uint8_t kBadgeAlpha = 0xAF;

/// `logo` up to 1 is the top right corner, up to 2 the bottom right, up to 3 the bottom left, above that the top left.
void DrawBadge() {
    FONT* font = Font_Default();
    if (!font || ev::logo == 0) return;
    const int right = Video_Width() - kBadgeFromFarEdge, bottom = Video_Height() - kBadgeFromFarEdge;
    const var corner = ev::logo;
    const int x = corner <= 2 * kVarOne ? right : kBadgeMargin;
    const int y = corner <= kVarOne || corner > 3 * kVarOne ? kBadgeMargin : bottom;
    Draw_Quad({.x = static_cast<float>(x),
               .y = static_cast<float>(y),
               .bitmap = &font->glyphs,
               .source = kBadgeCell,
               .flags = QuadAlpha(kBadgeAlpha) | kQuadTranslucent | kQuadOverlay});
}

}  // namespace

void Screen_DrawOverlay() {
    Mouse_DrawPointer();
    Screen_Capture();
    DrawBadge();
    Screenshot_SavePending();
}

}  // namespace tesmar

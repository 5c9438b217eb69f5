// Clipping in screen space, against the rectangle of a view widened by a guard band.
//
// What is drawn on the screen in pixels (the lines and stretched quads of particles) is cut to a rectangle a little
// larger than the view, so that a quad whose centre lies just outside the view still shows its inner half; the
// viewport cuts the rest. Outcodes name the sides that a point or a circle lies beyond.
#pragma once

#include <cstdint>

#include "gfx/screen_rect.h"

namespace tesmar {

/// How far the guard band reaches past each side of a view's rectangle, in pixels.
inline constexpr int kGuardBand = 16;

/// The sides of a rectangle, as outcode bits.
namespace Outside {
inline constexpr uint32_t kLeft = 1;
inline constexpr uint32_t kRight = 2;
inline constexpr uint32_t kTop = 4;
inline constexpr uint32_t kBottom = 8;
}  // namespace Outside

/// A rectangle in float pixels; the guard rectangle of a view.
struct ClipRect {
    float left, top, right, bottom;
};

/// The view's rectangle widened by the guard band on every side.
ClipRect Clip_GuardRect(const ScreenRect& view);

/// The sides that the point lies beyond: kBottom or else kTop, plus kRight or else kLeft.
uint32_t Clip_Outcode(const ClipRect& rect, float x, float y);

/// Whether the pixel that holds the point, by truncation, lies in the rectangle: left and top inclusive, right and
/// bottom exclusive.
bool Clip_HoldsPixel(const ClipRect& rect, float x, float y);

/// Cuts the segment from (x0, y0) to (x1, y1) to the rectangle, moving its ends in place. False, with the ends left
/// anywhere, when no part of it lies inside.
bool Clip_Line2D(const ClipRect& rect, float& x0, float& y0, float& x1, float& y1);

/// The sides of the box from `min` to `max` that a circle reaches past: Outside::kLeft when it crosses the left side
/// (x - radius < min x), kRight, kTop (y - radius < min y) and kBottom likewise.
uint32_t Rect_CircleOutcode(float min_x, float min_y, float max_x, float max_y, float x, float y, float radius);

}  // namespace tesmar

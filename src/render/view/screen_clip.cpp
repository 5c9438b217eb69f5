// Cohen and Sutherland's line clipper: an end that lies beyond a side is moved along the line onto that side, one side
// at a time, until both ends are inside or both lie beyond one side. An end that is moved onto a side is put exactly
// on it, so its outcode loses that side for good and the loop ends after at most four moves of each end.
#include "render/view/screen_clip.h"

namespace tesmar {

ClipRect Clip_GuardRect(const ScreenRect& view) {
    return {static_cast<float>(view.left - kGuardBand), static_cast<float>(view.top - kGuardBand),
            static_cast<float>(view.right + kGuardBand), static_cast<float>(view.bottom + kGuardBand)};
}

uint32_t Clip_Outcode(const ClipRect& rect, float x, float y) {
    uint32_t code = 0;
    if (y > rect.bottom) {
        code |= Outside::kBottom;
    } else if (y < rect.top) {
        code |= Outside::kTop;
    }
    if (x > rect.right) {
        code |= Outside::kRight;
    } else if (x < rect.left) {
        code |= Outside::kLeft;
    }
    return code;
}

bool Clip_HoldsPixel(const ClipRect& rect, float x, float y) {
    const auto pixel_x = static_cast<float>(static_cast<int>(x)), pixel_y = static_cast<float>(static_cast<int>(y));
    return pixel_x >= rect.left && pixel_x < rect.right && pixel_y >= rect.top && pixel_y < rect.bottom;
}

namespace {

/// Moves the end (x, y) of the line from (x, y) to (other_x, other_y) onto the first side that its code names.
void MoveOntoSide(const ClipRect& rect, uint32_t code, float& x, float& y, float other_x, float other_y) {
    if (code & (Outside::kBottom | Outside::kTop)) {
        const float edge = (code & Outside::kBottom) ? rect.bottom : rect.top;
        x += (other_x - x) * (edge - y) / (other_y - y);
        y = edge;
    } else {
        const float edge = (code & Outside::kRight) ? rect.right : rect.left;
        y += (other_y - y) * (edge - x) / (other_x - x);
        x = edge;
    }
}

}  // namespace

bool Clip_Line2D(const ClipRect& rect, float& x0, float& y0, float& x1, float& y1) {
    uint32_t code0 = Clip_Outcode(rect, x0, y0), code1 = Clip_Outcode(rect, x1, y1);
    while (code0 | code1) {
        if (code0 & code1) return false;
        if (code0) {
            MoveOntoSide(rect, code0, x0, y0, x1, y1);
            code0 = Clip_Outcode(rect, x0, y0);
        } else {
            MoveOntoSide(rect, code1, x1, y1, x0, y0);
            code1 = Clip_Outcode(rect, x1, y1);
        }
    }
    return true;
}

uint32_t Rect_CircleOutcode(float min_x, float min_y, float max_x, float max_y, float x, float y, float radius) {
    uint32_t code = 0;
    if (x - radius < min_x) code |= Outside::kLeft;
    if (max_x < x + radius) code |= Outside::kRight;
    if (y - radius < min_y) code |= Outside::kTop;
    if (max_y < y + radius) code |= Outside::kBottom;
    return code;
}

}  // namespace tesmar

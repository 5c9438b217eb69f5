// A rectangle of whole pixels.
#pragma once

#include <algorithm>

namespace tesmar {

/// Left and top are inside the rectangle, right and bottom are not.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool Empty() const { return right <= left || bottom <= top; }
    constexpr ScreenRect Intersection(const ScreenRect& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
    bool operator==(const ScreenRect&) const = default;
};

struct ScreenSize {
    int width = 0;
    int height = 0;

    bool operator==(const ScreenSize&) const = default;
};

}  // namespace tesmar

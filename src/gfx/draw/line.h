// Lines on the screen and in the world. Colours are ARGB; nothing is drawn without a device.
#pragma once

#include <cstdint>

#include "base/vec.h"

namespace tesmar {

/// A line between two pixels; z is not used.
void Draw_Line(const Vec3& from, const Vec3& to, uint32_t from_color, uint32_t to_color);

/// A line between two positions in engine axes, under the transforms that the caller has set.
void Draw_Line3D(const Vec3& from, const Vec3& to, uint32_t from_color, uint32_t to_color);

/// The twelve edges of a box, as `Draw_Line3D` draws them.
void Draw_Box3D(const Vec3& min, const Vec3& max, uint32_t color);

}  // namespace tesmar

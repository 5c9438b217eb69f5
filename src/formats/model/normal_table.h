// The 162 directions by which the older model and terrain files store a normal in one byte: the vertices of an
// icosahedron whose faces were subdivided twice.
#pragma once

#include <optional>

#include "base/vec.h"

namespace tesmar {

inline constexpr int kNormalCount = 162;

/// The unit vector of that index; nothing outside the table.
std::optional<Vec3> Normal_FromIndex(int index);

/// The index of the entry that is closest to a direction; the first of equally close ones.
int Normal_Nearest(Vec3 direction);

}  // namespace tesmar

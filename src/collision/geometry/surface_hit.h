// What every geometric test reports.
#pragma once

#include "base/vec.h"

namespace tesmar {

struct SurfaceHit {
    float distance;  ///< along the movement; negative if the mover starts inside
    Vec3 point;
    Vec3 normal;  ///< of the obstacle, in world axes
};

/// Whether `v` is not zero and has only finite components between -1 and 1.
inline bool Vec3_IsValidNormal(Vec3 v) {
    const Vec3 size = {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
    return size.x <= 1 && size.y <= 1 && size.z <= 1 && std::max({size.x, size.y, size.z}) >= 1e-4f;
}

}  // namespace tesmar

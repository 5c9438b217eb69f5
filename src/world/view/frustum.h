// The volume that a camera sees, as planes whose fronts face inward. There is no near plane.
#pragma once

#include <array>
#include <optional>

#include "base/matrix.h"

namespace tesmar {

struct Camera;

struct Frustum {
    std::array<Plane, 4> sides;
    Plane far_plane;
    std::optional<Plane> clip_plane;  ///< Of a PORTALCLIP view.
};

Frustum Frustum_Build(const Camera& camera);

enum class FarPlane { kCuts, kIgnored };

/// Whether a part of the box may be inside. With a clip plane, the far plane always cuts.
bool Frustum_BoxVisible(const Frustum& frustum, const Box& box, FarPlane far_plane = FarPlane::kCuts);

}  // namespace tesmar

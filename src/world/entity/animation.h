// Animation by scene: a scene is a run of frames whose names begin alike, such as walk1 to walk8.
#pragma once

#include <cstdint>
#include <string_view>

#include "world/entity/entity.h"

namespace tesmar {

/// Shows the entity `percent` of the way through a scene; a sprite's frames are all one scene. `mode` holds ANM_ bits.
/// With bones, `keep` percent of the old pose stays. Returns the frame, negated for a bone frame, or 0 if there is no
/// such scene; `result` gets the same.
var Ent_Animate(ENTITY& entity, std::string_view scene, var percent, var keep, uint32_t mode);

/// Poses the bones for a frame, counted from 1, whose fraction blends toward `next_frame` or, for 0, the one after it.
void Ent_AnimateBones(ENTITY& entity, var frame, var next_frame, var keep, bool add);

/// Blends from what the entity shows, `blend` percent of the way, to the frame at `percent` of a cycling scene.
var Ent_Blend(ENTITY& entity, std::string_view scene, var percent, var blend);

}  // namespace tesmar

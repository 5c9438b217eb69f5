// The variables through which collision answers scripts: TARGET, NORMAL, BOUNCE, the TEX_ family and the `hit` record
// (core/objects/hit_info.h). They keep their values until the next query.
#pragma once

#include <cstdint>

#include "base/vec.h"

namespace tesmar {

struct ENTITY;

/// What SCAN_TEXTURE reports of a face or a sprite.
struct SurfaceDetails {
    int light = 128, fog = 0;
    uint32_t flags = 0;  ///< SurfaceFlag bits.
    int blue = 0, green = 0, red = 0;
    const char* texture = "";
};

/// Says that nothing was hit: clears TARGET, NORMAL, TRACE_HIT, `you`, and the record's entity and hit flags.
void Collide_ResetResults();

/// Says that an entity was hit, or for null the level: sets TRACE_HIT, `you`, and the record's entity and hit flags.
void Collide_SetHit(ENTITY* entity);

/// Sets NORMAL, and BOUNCE to `movement` reflected at it. A zero normal stands for one that opposes the movement.
void Collide_SetBounce(Vec3 normal, Vec3 movement);

/// Sets TEX_COLOR and TEX_LIGHT to a neutral 128 and TEX_FOG to 50, for a trace that may find no surface.
void Collide_ResetTexInfo();

/// Sets TEX_FLAG1 to TEX_FLAG8 from bits 16 to 23 of SurfaceFlag bits.
void Collide_WriteTexFlags(uint32_t flags);

/// Sets the TEX_ variables, `tex_name`, and the record's texture name and surface flags; without `with_colour`, all
/// but TEX_COLOR, the TEX_FLAGs and the record's surface flags.
void Collide_WriteSurface(const SurfaceDetails& surface, bool with_colour = true);

/// Sets `tex_name` and the record's texture name.
void Collide_WriteTexName(const char* name);

/// Copies TARGET and NORMAL into the record. Under Quill they are one anyway.
void Collide_SyncHitRecord();

}  // namespace tesmar

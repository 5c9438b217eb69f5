// The result variables. Under Quill, TARGET, NORMAL and TEX_COLOR are fields of the hit record; under WDL they are
// variables of their own, and the record gets a copy.
#include "collision/results.h"

#include <algorithm>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/hit_info.h"
#include "core/objects/strings.h"

namespace tesmar {
namespace {

constexpr var kMaxSurfaceValue = Var_FromInt(255);
constexpr uint32_t kFirstTexFlagBit = 16;
constexpr int kTexFlags = 8;

// A light can pass 255: a lightmap brightness of 200, which Face_LightmapSurface raises by 128,
// makes 328 without ambient light and ends here as 255. A negative sum ends as 0.
var SurfaceValue(int value) { return std::clamp(Var_FromInt(value), var{0}, kMaxSurfaceValue); }

}  // namespace

// Leaves the TEX_ variables and the record's other flags as they were; Collide_ResetTexInfo sets
// the light, colour and fog.
void Collide_ResetResults() {
    engine.hit->entity = nullptr;
    *ev::target = {};
    *ev::normal = {};
    ev::trace_hit = 0;
    engine.hit->flags &= ~(kHitLevel | kHitEntity);
    engine.you = nullptr;
}

void Collide_SetHit(ENTITY* entity) {
    engine.hit->entity = entity;
    ev::trace_hit = kVarOne;
    engine.hit->flags = (engine.hit->flags & ~(kHitLevel | kHitEntity)) | (entity ? kHitEntity : kHitLevel);
    engine.you = entity;
}

void Collide_SetBounce(Vec3 normal, Vec3 movement) {
    const bool has_normal = std::max({std::abs(normal.x), std::abs(normal.y), std::abs(normal.z)}) > 1e-4f;
    // Must come before the reflection, which needs a direction: a movement of (0, 0, -5) without a
    // normal gets (0, 0, 1), so BOUNCE becomes (0, 0, 5), straight back.
    if (!has_normal) normal = -Vec_NormalizeUnit(movement);
    ev::bounce = Vec_FloatToVar(Vec_Reflect(movement, normal));
    *ev::normal = Vec_FloatToVar(normal);
}

void Collide_ResetTexInfo() {
    const var neutral = Var_FromInt(128);
    *ev::tex_color = {neutral, neutral, neutral};
    ev::tex_light = neutral;
    ev::tex_fog = Var_FromInt(50);
}

void Collide_WriteTexFlags(uint32_t flags) {
    var* const tex_flags[kTexFlags] = {&ev::tex_flag1, &ev::tex_flag2, &ev::tex_flag3, &ev::tex_flag4,
                                       &ev::tex_flag5, &ev::tex_flag6, &ev::tex_flag7, &ev::tex_flag8};
    // Flags of 0x50000 have bits 16 and 18 set, so TEX_FLAG1 and TEX_FLAG3 become 1 and the other
    // six 0.
    for (int i = 0; i < kTexFlags; ++i) *tex_flags[i] = flags >> (kFirstTexFlagBit + i) & 1 ? kVarOne : 0;
}

void Collide_WriteSurface(const SurfaceDetails& surface, bool with_colour) {
    ev::tex_fog = SurfaceValue(surface.fog);
    ev::tex_light = SurfaceValue(surface.light);
    Collide_WriteTexName(surface.texture);
    if (!with_colour) return;
    *ev::tex_color = {SurfaceValue(surface.blue), SurfaceValue(surface.green), SurfaceValue(surface.red)};
    Collide_WriteTexFlags(surface.flags);
    // The old surface bits are cleared first, or a flag of the previous surface would linger.
    engine.hit->flags = (engine.hit->flags & ~kHitSurfaceFlags) | (surface.flags >> 8 & kHitSurfaceFlags);
}

void Collide_WriteTexName(const char* name) {
    if (!name) name = "";
    if (engine.tex_name) Str_SetLiteral(engine.tex_name, name);
    engine.hit->texture_name = name;
}

void Collide_SyncHitRecord() {
    // Equal addresses mean that TARGET is the record's own field. Otherwise the record lags behind
    // until this runs, so call it after the last write to either variable.
    if (ev::target != &engine.hit->position) engine.hit->position = *ev::target;
    if (ev::normal != &engine.hit->normal) engine.hit->normal = *ev::normal;
}

}  // namespace tesmar

#include "render/shadow/floor.h"

#include "collision/collide.h"
#include "collision/results.h"
#include "core/diag/errors.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/hit_info.h"
#include "core/state.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/material/material.h"
#include "render/decal/decals.h"
#include "render/particle/particles.h"
#include "render/shadow/stencil_shadow.h"
#include "world/entity/entity.h"
#include "world/entity/entity_pool.h"
#include "world/level/level.h"
#include "world/level/level_record.h"

namespace tesmar {
namespace {

// Added to SHADOW_MODE: IGNORE_ME, IGNORE_CONTENT, SCAN_TEXTURE and what is not drawn; the floor trace also passes
// through models and map entities.
constexpr uint32_t kShadowTraceBits = 0x44010400;
constexpr uint32_t kFloorTraceBits = 0x24000;
constexpr var kNoFloor = -kVarOne;

struct FloorState {
    BMAP* texture = nullptr;
    bool reported_without_meshes = false;
    /// The shadow mode that the decals of all entities last followed.
    ShadowMode mode = ShadowMode::kDecal;
};

FloorState floor_state;

bool LevelHasTree() {
    const LevelRecord* level = Level_State().record;
    return level && !level->without_bsp;
}

bool SpriteShadow(const ENTITY& entity) {
    return entity.shadow_entity && (entity.shadow_entity->model->flags & kModelSprite);
}

/// Traces by the engine that the floor asks for; the distance, above 0 after a hit.
var Trace(const VECTOR& from, const VECTOR& to, var mode) {
    const bool bsp = ev::enable_polycollision <= 0 || (ev::trace_floor <= kVarOne && LevelHasTree());
    // The collision functions record their mode in MOVE_MODE; this trace is the renderer's, and ent_move must go on
    // finding the script's own mode there.
    const var move_mode = ev::move_mode;
    if (bsp) ev::trace_mode = mode;
    const var distance = bsp ? Collide_TraceLegacy(from, to) : Collide_Trace(from, to, mode);
    ev::move_mode = move_mode;
    return distance;
}

BMAP* ShadowTexture(const ENTITY& entity) {
    if (SpriteShadow(entity)) {
        const auto frames = Model_SpriteFrames(entity.shadow_entity->model);
        if (!frames.empty() && frames[0]) return frames[0];
    }
    if (!floor_state.texture) floor_state.texture = Bmap_Create("shadow.dds");
    return floor_state.texture;
}

void EndDecal(ENTITY& entity) {
    ParticleRecord* decal = std::exchange(entity.shadow_decal, nullptr);
    if (!decal) return;
    Particle_Unlink(*decal);
    decal->lifespan = 0;
    decal->flags |= ParticleFlag::kHidden;
    decal->skill_a = 0;
}

/// Lays the entity's shadow onto what the last trace hit; false if it cannot.
bool BuildDecal(ENTITY& entity) {
    ENTITY* floor = engine.you;
    const LevelRecord* level = Level_State().record;
    if (!floor && level && !level->without_bsp && level->meshes.empty()) {
        if (!floor_state.reported_without_meshes) {
            floor_state.reported_without_meshes = true;
            Err_Raise(kErrLevelWithoutMeshes, Level_State().model ? Level_State().model->file_name : "");
            if (Engine_Aborting()) return false;
        }
        EndDecal(entity);
        return false;
    }
    engine.hit->normal = {0, 0, kVarOne};
    float width = entity.bounds.max.x - entity.bounds.min.x;
    if (entity.model->flags & kModelSprite) width /= 2;
    const float angle = entity.float_angle.pan - (floor ? floor->float_angle.pan : 0);
    ParticleRecord* decal = Decal_Create(floor, ShadowTexture(entity), Var_FromFloat(width), Var_FromFloat(angle),
                                         nullptr, entity.shadow_decal, Var_ToInt(ev::shadow_meshsize));
    if (!decal) {
        // The old decal must not stay drawn where the entity stood.
        EndDecal(entity);
        return false;
    }
    decal->flags |= ParticleFlag::TRANSLUCENT;
    decal->material = engine.mat_shadow;
    decal->alpha = engine.mat_shadow ? engine.mat_shadow->alpha : Var_FromInt(50);
    decal->skill_a = static_cast<var>(reinterpret_cast<intptr_t>(&entity));
    entity.shadow_decal = decal;
    return true;
}

/// Takes the floor's light from the trace's texture values, or from the entity that was hit.
void TakeFloorLight(ENTITY& entity) {
    EntityLighting& light = entity.lighting;
    const ENTITY* floor = engine.you;
    if (floor && !(floor->model->flags & kModelLightmapped)) {
        light.floor_brightness = floor->lighting.floor_brightness;
        light.floor_fog = floor->lighting.floor_fog;
        light.floor_blue = floor->lighting.floor_blue;
        light.floor_green = floor->lighting.floor_green;
        light.floor_red = floor->lighting.floor_red;
        return;
    }
    const COLOR& color = *ev::tex_color;
    // A level surface that the trace knows no light of (no lightmap value, no colour) says nothing about the floor;
    // the entity keeps the light it has rather than turning black.
    if (!floor && ev::tex_light == 0 && color.blue == 0 && color.green == 0 && color.red == 0) return;
    const var average = (color.blue + color.green + color.red) / 3;
    light.floor_brightness = static_cast<int16_t>(Var_ToInt(ev::tex_light));
    light.floor_fog = static_cast<uint8_t>(std::clamp(Var_ToInt(ev::tex_fog), 0, 255));
    light.floor_blue = static_cast<int16_t>((color.blue - average) >> 10);
    light.floor_green = static_cast<int16_t>((color.green - average) >> 10);
    light.floor_red = static_cast<int16_t>((color.red - average) >> 10);
}

/// Whether the entity's shadow is a decal in this shadow mode. A shadow entity with a sprite lends its picture in any
/// mode, and has no volume for a stencil shadow.
bool CarriesDecal(const ENTITY& entity, ShadowMode mode) {
    return (entity.flags & EntFlag::SHADOW) && (mode == ShadowMode::kDecal || SpriteShadow(entity));
}

void TraceFloor(ENTITY& entity, ShadowMode mode) {
    const var shadow_mode = static_cast<var>(static_cast<uint32_t>(ev::shadow_mode) | kShadowTraceBits);
    const var floor_mode = static_cast<var>(static_cast<uint32_t>(shadow_mode) | kFloorTraceBits);
    const VECTOR from = {entity.pos.x, entity.pos.y, Var_Add(entity.pos.z, Var_FromFloat(entity.bounds.max.z))};
    const VECTOR to = {entity.pos.x, entity.pos.y, Var_Sub(entity.pos.z, ev::floor_range)};
    engine.me = &entity;
    engine.you = nullptr;
    Collide_ResetTexInfo();

    var distance;
    if (CarriesDecal(entity, mode)) {
        distance = Trace(from, to, shadow_mode);
        if (distance >= 1) {
            entity.floor_dist = Var_Sub(entity.pos.z, ev::target->z);
            BuildDecal(entity);
        } else {
            entity.floor_dist = kNoFloor;
        }
        if (engine.you && !(engine.you->model->flags & kModelLightmapped)) distance = Trace(from, to, floor_mode);
    } else {
        distance = Trace(from, to, floor_mode);
        entity.floor_dist = distance > 0 ? Var_Sub(entity.pos.z, ev::target->z) : kNoFloor;
    }
    if (distance > 0) TakeFloorLight(entity);
}

/// Only the decal mode lays a shadow decal again where the entity has moved to. Any other mode takes the decal away,
/// and the next view of the decal mode traces the floor to lay it anew.
void DropDecalOutsideItsMode(ENTITY& entity, ShadowMode mode) {
    if (CarriesDecal(entity, mode)) {
        if (entity.eflags & EntState::kDecalDue) entity.eflags |= EntState::kFloorDirty;
        entity.eflags &= ~EntState::kDecalDue;
    } else if (entity.shadow_decal) {
        EndDecal(entity);
        entity.eflags |= EntState::kDecalDue;
    }
}

void Update(ENTITY& entity, ShadowMode mode, float shadow_range_sq) {
    DropDecalOutsideItsMode(entity, mode);
    const bool unlit_only = (entity.flags & EntFlag::UNLIT) && !(entity.flags & EntFlag::SHADOW);
    if (ev::trace_floor != 0 && (entity.eflags & EntState::kFloorDirty) && !(entity.flags & EntFlag::kOutsideWorld) &&
        !unlit_only) {
        TraceFloor(entity, mode);
    }
    const bool casts =
        (entity.flags & EntFlag::SHADOW) && entity.lighting.floor_brightness > Var_ToInt(ev::shadow_threshold) &&
        entity.camera_distance_sq < shadow_range_sq && (mode == ShadowMode::kStencil || entity.floor_dist != kNoFloor);
    if (casts) {
        entity.eflags |= EntState::kHasShadow;
        Shadow_DecalKeep(entity);
    } else {
        entity.eflags &= ~EntState::kHasShadow;
        Shadow_DecalRelease(entity);
    }
    entity.eflags &= ~EntState::kFloorDirty;
}

}  // namespace

void Shadow_UpdateEntity(DrawContext& object) {
    if (!object.entity) return;
    // Drawing leaves `my` and `you` as the traces did.
    const float reach = Var_ToFloat(ev::shadow_range) * 0.01f * object.view.camera.far_clip;
    Update(*object.entity, object.view.shadow_mode, reach * reach);
}

void Shadow_FollowMode() {
    ViewState none{};
    const ShadowMode mode = Shadow_SelectMode(none);
    if (mode == floor_state.mode) return;
    floor_state.mode = mode;
    // Entities that are not drawn, or drawn hidden as a genius is, see no floor update; their decals go now.
    for (ENTITY* entity = Ent_Next(nullptr); entity; entity = Ent_Next(entity)) DropDecalOutsideItsMode(*entity, mode);
}

void Shadow_InitEntity(ENTITY& entity) {
    ENTITY* const me = engine.me;
    ENTITY* const you = engine.you;
    ViewState none{};
    Update(entity, Shadow_SelectMode(none), 3e38f);
    engine.me = me;
    engine.you = you;
}

void Shadow_DecalKeep(ENTITY& entity) {
    ParticleRecord* decal = entity.shadow_decal;
    if (!decal) return;
    decal->flags &= ~ParticleFlag::kHidden;
    decal->lifespan = kEndlessLife;
    decal->alpha = engine.mat_shadow ? engine.mat_shadow->alpha : Var_FromInt(50);
}

void Shadow_DecalRelease(ENTITY& entity) {
    ParticleRecord* decal = entity.shadow_decal;
    if (!decal) return;
    if (entity.flags & EntFlag::SHADOW) {
        decal->flags |= ParticleFlag::kHidden;
    } else {
        EndDecal(entity);
    }
}

void Shadow_Reset() {
    floor_state = {};
    Bmap_AddRemoveListener([](BMAP* bitmap) {
        if (bitmap == floor_state.texture) floor_state.texture = nullptr;
    });
}

}  // namespace tesmar

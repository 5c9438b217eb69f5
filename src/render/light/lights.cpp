/*
 * Keeps the lights of a level in one of two ways and hands them to the device. In slot mode up to
 * eight device lights are on together and are rewritten from their entities at each frame start.
 * In pool mode there can be many records, and each object switches on only the lights of its own
 * short list, device light 0 being the sun. Light_FrameStart refreshes the sun and the changed
 * records, Light_SetupObject enables lights while drawing, and Light_FrameEnd switches them off
 * and builds the next lists. All of it works on the single `lights` state.
 */
#include "render/light/lights.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "core/memory/nexus.h"
#include "core/memory/pool.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/hit_info.h"
#include "core/state.h"
#include "core/timer.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/caps.h"
#include "gfx/device/device.h"
#include "gfx/device/palette.h"
#include "gfx/draw/frame.h"
#include "gfx/draw/line.h"
#include "gfx/material/material.h"
#include "render/light/light_list.h"
#include "render/light/light_values.h"
#include "render/shadow/floor.h"
#include "world/entity/entity.h"
#include "world/level/level.h"
#include "world/level/level_record.h"
#include "world/model/mesh_data.h"
#include "world/region/region_tree.h"

namespace tesmar {
namespace {

constexpr int kSlotRecords = 32;
constexpr int kSurfaceBrightness = 128;
constexpr int kMostSlots = 8;
constexpr int kViewCandidates = 100;
// A range at or below this marks a dead light: DistributeFrame gives its record back to the pool.
constexpr float kLeastRange = 0.1f;
constexpr uint32_t kMaxPoolLights = 0x7FFF;  // own light numbers are 16 bits wide
constexpr uint32_t kModeCast = 0x800000, kModeSpot = 0x2000;

// Light_OpenLevel and Light_CloseLevel reset all of it but the sun's record, the sun's values and
// the ambient, so a new member starts each level at its initializer unless it is added to what
// they keep.
struct LightState {
    bool slots_mode = false;
    LightRecord* slots = nullptr;  ///< kSlotRecords of them in slot mode.
    int slot_count = 0;            ///< The device's, at most kMostSlots.
    int sun_slot = -1;
    LightRecord* slot_sun = nullptr;
    bool force_enable = true;
    bool fan_centres = false;  ///< As the last point or spot light of the slots asked.

    Pool pool;
    LightRecord* records = nullptr;
    LightRecord* rotation = nullptr;  ///< The next used record to hand out once the pool is exhausted.
    LightRecord sun{};                ///< Device light 0 in pool mode.
    // The device lights that EnableList has switched on, at the same places as in the object's
    // list; 0 is a free place.
    int16_t enabled[kObjectLights] = {};

    uint32_t frame = 1;
    float resolution = 128;

    SunValues sun_values{};
    AmbientValues ambient{};

    std::unordered_map<const VIEW*, uint32_t> view_modes;  ///< The mode each view's list was made for.
};

LightState lights;

IDirect3DDevice9* Device() { return engine_state.video ? D3D_GetDevice() : nullptr; }

D3DCOLORVALUE Color(float red, float green, float blue, float alpha = 1) { return {red, green, blue, alpha}; }

bool IsSpot(const ENTITY& entity) {
    // Scripts reach the second flag word by the name SPOTLIGHT; the engine's own spot lights use the first.
    return (entity.flags & EntFlag::kSpotLight) || (entity.flags2 & EntFlag2::SPOTLIGHT);
}

bool PoolActive() { return !lights.slots_mode && lights.records && lights.pool.count > 0; }

LightRecord* Record(void* record) { return static_cast<LightRecord*>(record); }

// Record i is device light i + 1, since device light 0 is the sun. PoolLight goes back the other
// way and turns the 0 of an empty list entry into null.
int PoolIndex(const LightRecord& record) { return static_cast<int>(&record - lights.records); }

/// The record of device light `number` in pool mode, or null.
LightRecord* PoolLight(int number) {
    if (!PoolActive() || number < 1 || number > static_cast<int>(lights.pool.count)) return nullptr;
    return &lights.records[number - 1];
}

Vec3 PositionOf(const LightRecord& record) {
    return Vec_SwapYZ({record.light.Position.x, record.light.Position.y, record.light.Position.z});
}

// The device divides the light by Attenuation0 + Attenuation1 * d + Attenuation2 * d * d. Dividing
// the falloff by the range makes the light fade by the share of its range: at d equal to the range
// the divisor is x + y + z, whatever the range.
void Attenuate(D3DLIGHT9& light, const VECTOR& falloff, float range) {
    light.Attenuation0 = Var_ToFloat(falloff.z);
    light.Attenuation1 = range > 0 ? Var_ToFloat(falloff.y) / range : 0;
    light.Attenuation2 = range > 0 ? Var_ToFloat(falloff.x) / (range * range) : 0;
}

/// Range, type and falloff from the entity's fields.
void FromEntity(LightRecord& record) {
    if (!record.entity || record.entity == kSunEntity) return;
    const ENTITY& entity = *record.entity;
    record.range = Var_ToFloat(entity.lightrange);
    record.range_sq = record.range * record.range;
    // The range is stored before this test, so that a light turned off by its range is still seen
    // as dead by DistributeFrame; its other values stay as they were.
    if (!(record.range > kLeastRange)) return;
    D3DLIGHT9& light = record.light;
    if (IsSpot(entity)) {
        const VECTOR& cone = ev::d3d_spotlightcone;
        light.Type = D3DLIGHT_SPOT;
        light.Theta = Var_ToFloat(cone.x) * std::numbers::pi_v<float> / 180;
        // The second cone value widens the first, as Direct3D wants Phi no smaller than Theta: 30
        // and 10 give an inner cone of 30 degrees and an outer one of 40.
        light.Phi = light.Theta + Var_ToFloat(cone.y) * std::numbers::pi_v<float> / 180;
        light.Falloff = Var_ToFloat(cone.z) + 1;
        Attenuate(light, ev::d3d_spotlightfalloff, record.range);
    } else {
        light.Type = D3DLIGHT_POINT;
        Attenuate(light, ev::d3d_pointlightfalloff, record.range);
    }
    // At resolution 128 a range of 200 becomes 328 and one of 50 becomes 100; the attenuation
    // above still uses the plain range.
    light.Range = Light_DeviceRange(record.range, lights.resolution);
}

void ColorFromEntity(LightRecord& record) {
    if (!record.entity || record.entity == kSunEntity) return;
    const COLOR& color = record.entity->color;
    constexpr float kScale = 1.0f / (255 * 1024);
    record.light.Diffuse = Color(color.red * kScale, color.green * kScale, color.blue * kScale);
    record.light.Specular = record.light.Diffuse;
}

/// Where an entity light stands and points.
void PlaceFromEntity(LightRecord& record) {
    // The entity must be a real one, neither null nor kSunEntity. FromEntity has to run first,
    // because the light type it sets decides whether direction, position or both are written.
    const ENTITY& entity = *record.entity;
    const D3DLIGHTTYPE type = record.light.Type;
    if (type == D3DLIGHT_SPOT || type == D3DLIGHT_DIRECTIONAL) {
        const Vec3 d = Vec_SwapYZ(Light_DirectionOf(entity.float_angle.pan, entity.float_angle.tilt));
        record.light.Direction = {d.x, d.y, d.z};
    }
    if (type == D3DLIGHT_POINT || type == D3DLIGHT_SPOT) {
        const Vec3 p = Vec_SwapYZ(entity.float_pos);
        record.light.Position = {p.x, p.y, p.z};
    }
}

void InitRecord(LightRecord& record, ENTITY* entity) {
    // The used list of the pool runs through `next`, and FrameStartPool and DistributeFrame walk
    // it; clearing it with the rest would cut off the records behind this one.
    LightRecord* const next = record.next;
    record = {};
    record.next = next;
    record.flags = LightFlag::kType;
    record.entity = entity;
    if (!entity || (entity != kSunEntity && (entity->flags & EntFlag::CAST))) record.flags |= LightFlag::kCastsShadow;
}

// Fills a record for a light of the level once. It has no entity, so FrameStartPool passes it by
// and the values stay as set here while the record is its own. A colour channel of 100 becomes 1.
void InitStatic(LightRecord& record, const LevelLight& source) {
    if (source.range < 1) return;
    record.flags |= LightFlag::kStatic;
    const Vec3 p = Vec_SwapYZ(source.position);
    record.light.Position = {p.x, p.y, p.z};
    record.light.Type = D3DLIGHT_POINT;
    record.range = source.range;
    record.range_sq = source.range * source.range;
    Attenuate(record.light, ev::d3d_pointlightfalloff, record.range);
    record.light.Range = Light_DeviceRange(record.range, lights.resolution);
    record.light.Diffuse = Color(source.red / 100, source.green / 100, source.blue / 100);
    record.light.Specular = record.light.Diffuse;
}

void UpdateSun() {
    const SunValues& sun = lights.sun_values;
    const Vec3 toward = Vec_SwapYZ(sun.position);
    lights.sun.light.Direction = {sun.direction.x, sun.direction.y, sun.direction.z};
    lights.sun.light.Position = {toward.x, toward.y, toward.z};
    lights.sun.light.Diffuse = Color(sun.red, sun.green, sun.blue);
    lights.sun.light.Specular = lights.sun.light.Diffuse;
}

void ComputeSun() {
    const ANGLE& angle = ev::sun_angle;
    const COLOR& color = ev::sun_color;
    lights.sun_values = Sun_Compute({Var_ToFloat(angle.pan), Var_ToFloat(angle.tilt), Var_ToFloat(angle.roll)},
                                    {Var_ToFloat(color.red), Var_ToFloat(color.green), Var_ToFloat(color.blue)},
                                    Var_ToFloat(ev::sun_light));
    ev::sun_pos = Vec_FloatToVar(lights.sun_values.position);
    const COLOR& ambient = ev::ambient_color;
    lights.ambient = Ambient_FromColor(ambient.blue, ambient.green, ambient.red);
}

// ---- device slots ----

void DisableSlot(int index) {
    if (IDirect3DDevice9* device = Device()) device->LightEnable(index, FALSE);
}

// Returns the slot the entity has, else a free one, else for the sun one that is taken from
// another light. The result can be null, and a newly taken slot holds only a grey light until
// FrameStartSlots fills it.
LightRecord* GetSlot(ENTITY* entity) {
    if (!lights.slots) return nullptr;
    const int n = lights.slot_count > 0 ? lights.slot_count : kMostSlots;
    for (int i = 0; i < n; ++i) {
        if (lights.slots[i].entity == entity) return &lights.slots[i];
    }
    int chosen = -1;
    for (int i = 0; i < n && chosen < 0; ++i) {
        if (!lights.slots[i].entity) chosen = i;
    }
    if (chosen < 0) {
        // Full slots refuse another entity's light; only the sun pushes out the oldest light that is not directional.
        if (entity != kSunEntity && entity->lightrange > 0) return nullptr;
        const float now = static_cast<float>(App_Time());
        float oldest = 3e38f;
        for (int i = 0; i < n; ++i) {
            const LightRecord& slot = lights.slots[i];
            // The stamp is the time when the slot was taken, so the oldest is the longest held,
            // not the least used; among equal stamps the later slot is chosen.
            if (slot.light.Type == D3DLIGHT_DIRECTIONAL || slot.stamp > now) continue;
            if (slot.stamp <= oldest) {
                oldest = slot.stamp;
                chosen = i;
            }
        }
        if (chosen < 0) chosen = std::min(7, n - 1);
        if (lights.slots[chosen].entity && lights.slots[chosen].entity != kSunEntity)
            lights.slots[chosen].entity->lighting.own_light = 0;
    }
    LightRecord& slot = lights.slots[chosen];
    InitRecord(slot, entity);
    slot.light.Diffuse = Color(0.5f, 0.5f, 0.5f);
    slot.light.Specular = Color(0, 0, 0);
    slot.stamp = static_cast<float>(App_Time());
    // InitRecord has cleared kEnabled, so the device light must go off too; FrameStartSlots then
    // switches it on again.
    DisableSlot(chosen);
    return &slot;
}

void RemoveSlotsOf(const ENTITY* entity) {
    for (int i = 0; i < kSlotRecords && lights.slots; ++i) {
        if (lights.slots[i].entity != entity) continue;
        DisableSlot(i);
        InitRecord(lights.slots[i], nullptr);
        lights.slots[i].entity = nullptr;
        // SetSun uses both `sun_slot` and `slot_sun`, so both are forgotten along with the sun.
        if (i == lights.sun_slot) lights.sun_slot = -1;
    }
    if (entity == kSunEntity) lights.slot_sun = nullptr;
}

void FrameStartSlots() {
    if (!lights.slots_mode || !lights.slots) return;
    if (ev::sun_light <= 0) {
        RemoveSlotsOf(kSunEntity);
    } else if (!lights.slot_sun) {
        if ((lights.slot_sun = GetSlot(kSunEntity))) {
            lights.slot_sun->light.Type = D3DLIGHT_DIRECTIONAL;
            lights.slot_sun->range = 1;
        }
    }
    ev::num_lights = 0;
    lights.fan_centres = false;
    const int n = std::min(D3D_Caps().max_lights, kMostSlots);
    lights.slot_count = n;
    if (n < 1) {
        lights.force_enable = false;
        return;
    }
    IDirect3DDevice9* device = Device();
    for (int i = 0; i < n; ++i) {
        LightRecord& slot = lights.slots[i];
        if (!slot.entity) continue;
        ev::num_lights = Var_Add(ev::num_lights, kVarOne);
        if (slot.entity == kSunEntity) {
            lights.sun_slot = i;
            const SunValues& sun = lights.sun_values;
            slot.light.Direction = {sun.direction.x, sun.direction.y, sun.direction.z};
            slot.light.Diffuse = Color(sun.red, sun.green, sun.blue);
            slot.light.Specular = slot.light.Diffuse;
            slot.light.Attenuation0 = 1;
        } else {
            FromEntity(slot);
            ColorFromEntity(slot);
            PlaceFromEntity(slot);
            const D3DLIGHTTYPE type = slot.light.Type;
            if (type == D3DLIGHT_POINT || type == D3DLIGHT_SPOT) {
                lights.fan_centres = ev::d3d_lightres != 0 || type == D3DLIGHT_SPOT;
            }
        }
        if (!device) continue;
        // In the first frame of a level all occupied slots are enabled regardless of their flags;
        // later only those without kEnabled, such as a sun that SetSun switched off for a surface
        // with albedo 0.
        if (lights.force_enable || !(slot.flags & LightFlag::kEnabled)) {
            device->LightEnable(i, TRUE);
            slot.flags |= LightFlag::kEnabled;
        }
        device->SetLight(i, &slot.light);
    }
    lights.force_enable = false;
}

// ---- the light pool ----

LightRecord* AllocPool(ENTITY* entity) {
    if (!PoolActive()) return nullptr;
    LightRecord* record = Record(Pool_Take(lights.pool));
    if (!record) {
        // An exhausted pool hands out its used records in turn; whoever had the record loses its light.
        if (!lights.rotation) lights.rotation = Record(lights.pool.used);
        record = lights.rotation;
        if (!record) return nullptr;
        lights.rotation = record->next ? record->next : Record(lights.pool.used);
        // This must come before InitRecord overwrites `entity`. With `own_light` at 0 the former
        // owner can get a new record at its next Light_UpdateEntity.
        if (record->entity) record->entity->lighting.own_light = 0;
    }
    InitRecord(*record, entity);
    // Kept one above the index, as the device light number; 0 means that the entity has no light.
    if (entity) entity->lighting.own_light = static_cast<uint16_t>(PoolIndex(*record) + 1);
    return record;
}

void FrameStartPool() {
    if (!PoolActive()) return;
    if (ev::d3d_lightres > kVarOne) lights.resolution = Var_ToFloat(ev::d3d_lightres);
    UpdateSun();
    for (LightRecord* r = Record(lights.pool.used); r; r = r->next) {
        // Only lights of entities marked by Light_UpdateEntity are refreshed; the mark is cleared
        // below, so a still light costs nothing in the next frame.
        if (!r->entity || !(r->entity->eflags & EntState::kLightChanged)) continue;
        FromEntity(*r);
        ColorFromEntity(*r);
        PlaceFromEntity(*r);
        r->entity->eflags &= ~EntState::kLightChanged;
    }
}

// Plane distances grow toward the inside. A sphere that crosses or touches a plane counts as seen,
// and near an edge one may pass that is just outside, which only costs some work.
bool SphereSeen(const Frustum& frustum, Vec3 centre, float radius) {
    for (const Plane& side : frustum.sides) {
        if (Plane_Distance(side, centre) < -radius) return false;
    }
    return Plane_Distance(frustum.far_plane, centre) >= -radius;
}

bool Overlaps(const Box& a, const Box& b) {
    return a.min.x < b.max.x && a.max.x > b.min.x && a.min.y < b.max.y && a.max.y > b.min.y && a.min.z < b.max.z &&
           a.max.z > b.min.z;
}

/// Enters light `m` into the lists of everything its box reaches.
void Distribute(LightRecord& record, int16_t m, uint32_t first_stamp) {
    const Vec3 p = PositionOf(record);
    // The box takes the device range, which is larger than the light's own, so objects in its
    // outer rim are entered too.
    const float r = record.light.Range;
    const Box reach = {p - Vec3{r, r, r}, p + Vec3{r, r, r}};
    auto enter = [&](std::span<int16_t, kObjectLights> list, uint32_t& stamp, Vec3 centre) {
        record.flags |= LightFlag::kReached;
        LightList_Enter(list, stamp, lights.frame, m, [&](int16_t number) {
            const LightRecord* light = PoolLight(number);
            const Vec3 d = (light ? PositionOf(*light) : p) - centre;
            return Vec_Dot(d, d);
        });
    };
    Region_ForEach(reach, [&](RegionItem item) {
        if (item.kind == LinkKind::kEntity) {
            ENTITY& entity = *item.entity;
            if (&entity == record.entity || (entity.eflags & EntState::CLIPPED)) return;
            const Box box = {entity.float_pos + entity.bounds.min, entity.float_pos + entity.bounds.max};
            if (!Overlaps(box, reach)) return;
            enter(std::span<int16_t, kObjectLights>(entity.lighting.lights), entity.lighting.lights_stamp,
                  (box.min + box.max) * 0.5f);
        } else if (item.model) {
            MeshData* mesh = Model_Mesh(item.model);
            // Models not drawn lately are passed over: with `first_stamp` 10 a render stamp of 9
            // still counts and 8 does not. Adding 1 on the left avoids the wrap that `first_stamp
            // - 1` would have at 0.
            if (!mesh || item.model->render_stamp + 1 < first_stamp) return;
            if (!Overlaps(item.model->box, reach)) return;
            enter(std::span<int16_t, kObjectLights>(mesh->lights), mesh->lights_stamp,
                  (item.model->box.min + item.model->box.max) * 0.5f);
        }
    });
}

void DistributeFrame(const Frustum* light_view, uint32_t first_stamp) {
    if (!PoolActive()) return;
    // This alone makes all lists of the last frame outdated, so it has to come before the first
    // light is entered.
    ++lights.frame;
    if (ev::d3d_lightres > kVarOne) lights.resolution = Var_ToFloat(ev::d3d_lightres);
    IDirect3DDevice9* device = Device();
    LightRecord* previous = nullptr;
    for (LightRecord* r = Record(lights.pool.used); r;) {
        if (r->range <= kLeastRange) {
            // Dead records are freed here, where the walk knows the one before. `previous` stays
            // where it is then, and `rotation` must not point to a freed record.
            if (r->entity) r->entity->lighting.own_light = 0;
            if (lights.rotation == r) lights.rotation = nullptr;
            r = Record(Pool_Release(lights.pool, previous, r));
            continue;
        }
        r->flags &= ~LightFlag::kReached;
        if (!light_view || SphereSeen(*light_view, PositionOf(*r), r->light.Range)) {
            const auto m = static_cast<int16_t>(PoolIndex(*r) + 1);
            Distribute(*r, m, first_stamp);
            if ((r->flags & LightFlag::kReached) && device) device->SetLight(m, &r->light);
        }
        previous = r;
        r = r->next;
    }
    ev::num_lights = Var_FromInt(static_cast<int32_t>(lights.pool.in_use));
}

void EnableList(uint32_t stamp, std::span<int16_t, kObjectLights> list) {
    if (!PoolActive()) return;
    if (stamp < lights.frame) {
        // No light reached the object in the last distribution.
        if (list[0] != 0) std::fill(list.begin(), list.end(), 0);
        return;
    }
    IDirect3DDevice9* device = Device();
    if (!device) return;
    // First everything that changed goes off, then the new lights go on. In a single pass a change
    // from 3, 5 to the list 5 alone would enable light 5 at place 0 and disable it again at place
    // 1. It also keeps the number of lights that are on at once low.
    for (int i = 0; i < kObjectLights; ++i) {
        if (lights.enabled[i] != 0 && lights.enabled[i] != list[i]) {
            device->LightEnable(lights.enabled[i], FALSE);
            lights.enabled[i] = 0;
        }
    }
    for (int i = 0; i < kObjectLights; ++i) {
        if (list[i] != 0 && list[i] != lights.enabled[i]) {
            device->LightEnable(list[i], TRUE);
            lights.enabled[i] = list[i];
        }
    }
}

void FrameEndPool() {
    if (!PoolActive()) return;
    IDirect3DDevice9* device = Device();
    for (int16_t& number : lights.enabled) {
        if (number != 0 && device) device->LightEnable(number, FALSE);
        number = 0;
    }
    if (device) device->LightEnable(0, FALSE);
    // For the pool's sun kReached means that device light 0 is on; cleared here, it lets SetSun
    // enable the light again in the next frame.
    lights.sun.flags &= ~LightFlag::kReached;
}

// Scales the sun for one object by its albedo and the brightness below it, and switches it off for
// albedo 0. The product starts from `sun_values`, so one object's factor does not carry over to
// the next.
void SetSun(var albedo, int brightness) {
    IDirect3DDevice9* device = Device();
    if (!device) return;
    const SunValues& sun = lights.sun_values;
    if (lights.slots_mode) {
        if (!lights.slot_sun || lights.sun_slot < 0) return;
        LightRecord& slot = *lights.slot_sun;
        if (albedo == 0) {
            if (slot.flags & LightFlag::kEnabled) device->LightEnable(lights.sun_slot, FALSE);
            slot.flags &= ~LightFlag::kEnabled;
            return;
        }
        if (!(slot.flags & LightFlag::kEnabled)) device->LightEnable(lights.sun_slot, TRUE);
        slot.flags |= LightFlag::kEnabled;
        const float f = Light_SunFactor(albedo, brightness, 128);
        slot.light.Diffuse = Color(sun.red * f, sun.green * f, sun.blue * f);
        slot.light.Specular = slot.light.Diffuse;
        device->SetLight(lights.sun_slot, &slot.light);
        return;
    }
    if (!PoolActive()) return;
    const float f = Light_SunFactor(albedo, brightness, 127);
    lights.sun.light.Diffuse = Color(sun.red * f, sun.green * f, sun.blue * f);
    lights.sun.light.Specular = lights.sun.light.Diffuse;
    device->SetLight(0, &lights.sun.light);
    const bool on = lights.sun.flags & LightFlag::kReached;
    if (albedo > 0 && !on) {
        device->LightEnable(0, TRUE);
        lights.sun.flags |= LightFlag::kReached;
    } else if (albedo <= 0 && on) {
        device->LightEnable(0, FALSE);
        lights.sun.flags &= ~LightFlag::kReached;
    }
}

LightValues ValuesOf(const ENTITY& entity) {
    const EntityLighting& l = entity.lighting;
    return {l.floor_brightness, l.floor_fog, l.floor_blue, l.floor_green, l.floor_red, l.ambient};
}

}  // namespace

void Light_Init() {
    lights = {};
    InitRecord(lights.sun, kSunEntity);
    lights.sun.flags = LightFlag::kType | LightFlag::kSun;
    lights.sun.range = 1;
    lights.sun.light.Type = D3DLIGHT_DIRECTIONAL;
    lights.sun.light.Attenuation0 = 1;
    ComputeSun();
    UpdateSun();
}

void Light_OpenLevel() {
    const LightState kept = {.sun = lights.sun, .sun_values = lights.sun_values, .ambient = lights.ambient};
    lights = kept;
    const LevelRecord* level = Level_State().record;
    // Slot mode is for levels that have a BSP but no meshes, or is forced by the bit in `patch`;
    // otherwise, and without a level record, the pool is used.
    const bool polygons_only = level && !level->without_bsp && level->meshes.empty();
    if (polygons_only || (ev::patch & 0x2000)) {
        lights.slots_mode = true;
        lights.slots = Nexus_AllocArray<LightRecord>(kSlotRecords);
        return;
    }
    // A negative MAX_LIGHTS counts as 0, and the upper limit keeps every number within the int16_t
    // entries of the lists.
    const uint32_t count = std::min(static_cast<uint32_t>(std::max(Var_ToInt(ev::max_lights), 0)), kMaxPoolLights);
    lights.records = count ? Nexus_AllocArray<LightRecord>(count) : nullptr;
    if (lights.records) {
        lights.pool.base = reinterpret_cast<uint8_t*>(lights.records);
        lights.pool.count = count;
        lights.pool.size = sizeof(LightRecord);
        Pool_Init(lights.pool);
    }
    if (!level) return;
    for (const LevelLight& source : level->lights) {
        if (!(source.flags & 2)) continue;
        if (LightRecord* record = AllocPool(nullptr)) InitStatic(*record, source);
    }
}

void Light_CloseLevel() {
    if (IDirect3DDevice9* device = Device()) {
        for (int i = 0; i < kMostSlots && lights.slots; ++i) device->LightEnable(i, FALSE);
    }
    const LightState kept = {.sun = lights.sun, .sun_values = lights.sun_values, .ambient = lights.ambient};
    lights = kept;
    ev::num_lights = 0;
}

void Light_InitEntity(ENTITY& entity) {
    // Read from the variables and not from `lights.ambient`, which is as old as the last
    // ComputeSun; a colour changed since then counts at once. The entity's own ambient is left to
    // Light_SetupObject.
    const COLOR& ambient = ev::ambient_color;
    const LightValues values = LightValues_Initial(Ambient_FromColor(ambient.blue, ambient.green, ambient.red));
    EntityLighting& lighting = entity.lighting;
    lighting.floor_brightness = static_cast<int16_t>(values.floor_brightness);
    lighting.floor_fog = static_cast<uint8_t>(values.floor_fog);
    lighting.floor_blue = static_cast<int16_t>(values.tint_blue);
    lighting.floor_green = static_cast<int16_t>(values.tint_green);
    lighting.floor_red = static_cast<int16_t>(values.tint_red);
}

// In slot mode the slot is taken or given up at once, and FrameStartSlots fills it. In pool mode a
// light is only marked: the next FrameStartPool reads its fields, and if its range has fallen to 0
// DistributeFrame releases the record.
void Light_UpdateEntity(ENTITY& entity) {
    if (lights.slots_mode) {
        if (entity.lightrange > 0) {
            GetSlot(&entity);
        } else {
            RemoveSlotsOf(&entity);
        }
        return;
    }
    if (entity.lightrange >= 1 && !entity.lighting.own_light) AllocPool(&entity);
    entity.eflags |= EntState::kLightChanged;
}

void Light_RemoveEntity(ENTITY& entity) {
    if (lights.slots_mode) {
        RemoveSlotsOf(&entity);
        return;
    }
    // The comparison leaves alone a record that belongs to another entity. The record is not
    // unlinked here, as the list runs only forward; range 0 leaves that to the next
    // DistributeFrame, and the null entity keeps it from touching an entity that is gone.
    if (LightRecord* record = PoolLight(entity.lighting.own_light); record && record->entity == &entity) {
        record->range = 0;
        record->entity = nullptr;
    }
    entity.lighting.own_light = 0;
}

void Light_FrameStart() {
    // ComputeSun goes first, as both of the others copy its values into device lights.
    ComputeSun();
    FrameStartSlots();
    FrameStartPool();
}

void Light_FrameEnd(const Frustum* light_view, uint32_t first_view_stamp) {
    FrameEndPool();
    DistributeFrame(light_view, first_view_stamp);
}

void Light_SetupObject(DrawContext& object) {
    Shadow_UpdateEntity(object);
    ENTITY* entity = object.entity;
    if (entity) {
        entity->lighting.ambient =
            static_cast<int16_t>(Light_CombinedAmbient(Var_ToInt(entity->ambient), object.view.ambient));
        if (object.model && (object.model->flags & kModelOwnLights)) {
            if (MeshData* mesh = Model_Mesh(object.model))
                EnableList(mesh->lights_stamp, std::span<int16_t, kObjectLights>(mesh->lights));
        } else {
            EnableList(entity->lighting.lights_stamp, std::span<int16_t, kObjectLights>(entity->lighting.lights));
        }
    }
    const MATERIAL* material = entity && entity->material ? entity->material : engine.mat_model;
    // With albedo 50 the albedo term of Light_SunFactor cancels out, so brightness alone decides;
    // without an entity, 128 then gives the full sun.
    const var albedo = material ? material->albedo : Var_FromInt(50);
    SetSun(albedo, entity ? entity->lighting.floor_brightness : 128);
}

// A surface is lit with a fixed brightness in place of a floor value: albedo 50 gets the full sun,
// and albedo 25 gets (50 + 28) / 127 of it in pool mode, about 0.61.
void Light_SetSurfaceSun(var albedo) { SetSun(albedo, kSurfaceBrightness); }

uint32_t Light_ObjectColor(const DrawContext& object) {
    if (!object.entity) return Color_Pack(lights.ambient.red, lights.ambient.green, lights.ambient.blue);
    const ENTITY& entity = *object.entity;
    const bool table = !D3D_HasCap(kCapModulate2x);
    // Layer and sky entities stand outside the level's light: their own colour is their ambient, 128 leaving the skin
    // as it is.
    if (entity.flags & EntFlag::kOutsideWorld) {
        const auto channel = [](var value) { return std::clamp(Var_ToInt(value), 0, 255); };
        return Color_Pack(channel(entity.color.red), channel(entity.color.green), channel(entity.color.blue),
                          table ? Brightness_Table().data() : nullptr);
    }
    const LightValues values = ValuesOf(entity);
    // Floor 100, own ambient 20 and tints of red 10, green 0 and blue -10 give an offset of 120
    // and channels 130, 120 and 110, packed as 0x82786E without the table.
    const int offset = Light_AmbientBrightness(values, entity.flags & EntFlag::UNLIT, entity.flags & EntFlag::BRIGHT);
    std::array<int, 3> own = {0, 0, 0};
    // An entity with a range sends its colour out through its own light; one without a range only
    // glows itself.
    if ((entity.flags & EntFlag::LIGHT) && entity.lightrange <= 0)
        own = {Var_ToInt(entity.color.red), Var_ToInt(entity.color.green), Var_ToInt(entity.color.blue)};
    const auto rgb = Light_ColorChannels(values, own, offset);
    return Color_Pack(rgb[0], rgb[1], rgb[2], table ? Brightness_Table().data() : nullptr);
}

void Light_DrawBoxes(ViewState& view) {
    if (!PoolActive()) return;
    for (LightRecord* r = Record(lights.pool.used); r; r = r->next) {
        if (r->range <= kLeastRange) continue;
        const Vec3 p = PositionOf(*r);
        const float range = r->light.Range;
        if (!SphereSeen(view.frustum, p, range)) continue;
        Draw_Box3D(p - Vec3{range, range, range}, p + Vec3{range, range, range}, 0xFFFFFF00);
    }
}

// Finds the n-th nearest light that a view sees, describes it in `engine.hit` and, if `target` is
// given, puts that view where the light is. The sorted list is kept in the view and made again
// only after a new distribution or for another mode.
int View_ToLight(ViewState* current, VIEW* target, int n, uint32_t mode) {
    if (!current || !PoolActive()) return 0;
    VIEW& view = *current->view;
    auto cached = lights.view_modes.find(&view);
    if (view.lights_stamp != lights.frame || cached == lights.view_modes.end() || cached->second != mode) {
        view.lights_stamp = lights.frame;
        lights.view_modes[&view] = mode;
        std::fill(std::begin(view.lights), std::end(view.lights), 0);
        LightRecord* candidates[kViewCandidates];
        int count = 0;
        for (LightRecord* r = Record(lights.pool.used); r && count < kViewCandidates; r = r->next) {
            if (r->range < kLeastRange) continue;
            if ((mode & kModeCast) && !(r->flags & LightFlag::kCastsShadow)) continue;
            if ((mode & kModeSpot) && r->light.Type != D3DLIGHT_SPOT) continue;
            if (!SphereSeen(current->frustum, PositionOf(*r), r->range)) continue;
            candidates[count++] = r;
        }
        if (count == 0) return 0;
        const Vec3 eye = current->camera.position;
        // Each round takes the nearest candidate left and strikes it out, so the places fill from
        // near to far without gaps.
        for (uint16_t& entry : view.lights) {
            int nearest = -1;
            float best = 3e38f;
            for (int i = 0; i < count; ++i) {
                if (!candidates[i]) continue;
                const Vec3 d = PositionOf(*candidates[i]) - eye;
                if (Vec_Dot(d, d) <= best) {  // the later of equal ones
                    best = Vec_Dot(d, d);
                    nearest = i;
                }
            }
            if (nearest < 0) break;
            entry = static_cast<uint16_t>(PoolIndex(*candidates[nearest]) + 1);
            candidates[nearest] = nullptr;
        }
    }
    if (n < 0 || n >= kViewLightCount || view.lights[n] == 0) return 0;
    const LightRecord& light = *PoolLight(view.lights[n]);

    HitInfo& hit = *engine.hit;
    hit.mesh_vertex = nullptr;
    hit.position = Vec_FloatToVar(PositionOf(light));
    hit.normal = Vec_D3DToVar({light.light.Direction.x, light.light.Direction.y, light.light.Direction.z});
    hit.color = {Var_FromFloat(light.light.Diffuse.b * 255), Var_FromFloat(light.light.Diffuse.g * 255),
                 Var_FromFloat(light.light.Diffuse.r * 255)};
    // This is a D3DLIGHT9 behind a ModelRecord pointer; whoever reads it must cast it back.
    hit.model = reinterpret_cast<ModelRecord*>(const_cast<D3DLIGHT9*>(&light.light));
    hit.entity = light.entity;
    if (target) {
        target->genius = light.entity;
        target->clip_far = Var_FromFloat(light.range);
        target->pos = Vec_FloatToVar(PositionOf(light));
        if (light.light.Type == D3DLIGHT_SPOT) {
            const Vec3 d = Vec_SwapYZ({light.light.Direction.x, light.light.Direction.y, light.light.Direction.z});
            // A direction of almost no length has no angle, so the target keeps its own.
            if (Vec_Length(d) > 0.001f) {
                target->angle.pan = Var_FromFloat(std::atan2(d.y, d.x) * 180 / std::numbers::pi);
                target->angle.tilt = Var_FromFloat(std::atan2(d.z, std::hypot(d.x, d.y)) * 180 / std::numbers::pi);
            }
        }
    }
    int following = 0;
    // The light itself is counted: of three lights, n = 0 returns 3 and n = 2 returns 1.
    for (int i = n; i < kViewLightCount && view.lights[i] != 0; ++i) ++following;
    return following;
}

ENTITY* Ent_NextLight(const ENTITY& entity, int n) {
    n = std::max(n, 0);
    if (n >= kObjectLights || lights.slots_mode) return nullptr;
    // A light of the level has no entity, so null does not mean that the list has ended.
    const LightRecord* light = PoolLight(entity.lighting.lights[n]);
    return light ? light->entity : nullptr;
}

// Gives a position in Direct3D axes with the range as fourth value; -1 there means the sun, used
// when no light that casts shadows is found. With SUN_LIGHT at 0 there is then nothing to return.
std::optional<std::array<float, 4>> Light_ForShadow(Vec3 position, std::span<const int16_t> list) {
    if (lights.slots_mode) {
        const LightRecord* found = nullptr;
        float best = 3e38f;
        for (int i = 0; i < lights.slot_count && lights.slots; ++i) {
            const LightRecord& slot = lights.slots[i];
            if (i == lights.sun_slot || !slot.entity || slot.entity == kSunEntity) continue;
            if (!(slot.flags & LightFlag::kCastsShadow)) continue;
            const Vec3 d = slot.entity->float_pos - position;
            const float d2 = Vec_Dot(d, d);
            // A squared distance of 1 or less is left out, which also drops a light that stands at
            // the position itself.
            if (d2 > 1 && d2 <= slot.range_sq && d2 <= best) {
                best = d2;
                found = &slot;
            }
        }
        if (found) {
            const Vec3 p = Vec_SwapYZ(found->entity->float_pos);
            return std::array{p.x, p.y, p.z, found->range};
        }
    } else {
        for (int16_t number : list) {
            // Lists fill from the front, nearest first, so the first caster found is the nearest
            // and a 0 ends the search.
            if (number == 0) break;
            const LightRecord* light = PoolLight(number);
            if (!light || !(light->flags & LightFlag::kCastsShadow)) continue;
            const Vec3 p = Vec_SwapYZ(PositionOf(*light));
            return std::array{p.x, p.y, p.z, light->range};
        }
    }
    if (ev::sun_light == 0) return std::nullopt;
    const Vec3 sun = Vec_SwapYZ(position + lights.sun_values.position);
    return std::array{sun.x, sun.y, sun.z, -1.0f};
}

std::optional<EffectLight> Light_ForEffect(int n, int16_t entry) {
    const LightRecord* light = nullptr;
    if (lights.slots_mode) {
        // Slot mode goes by `n` and pool mode by `entry`. The sun's slot is left out because
        // Light_EffectConstants adds the sun itself.
        if (n < lights.slot_count && lights.slots && n != lights.sun_slot && lights.slots[n].entity)
            light = &lights.slots[n];
    } else {
        light = PoolLight(entry);
    }
    if (!light) return std::nullopt;
    const D3DLIGHT9& d = light->light;
    EffectLight result = {{d.Position.x, d.Position.y, d.Position.z, light->range},
                          {d.Diffuse.r, d.Diffuse.g, d.Diffuse.b, 1},
                          {0, 0, 0, 0}};
    if (!lights.slots_mode && (d.Type == D3DLIGHT_SPOT || d.Type == D3DLIGHT_DIRECTIONAL))
        result.direction = {d.Direction.x, d.Direction.y, d.Direction.z, light->range};
    return result;
}

const SunValues& Light_Sun() { return lights.sun_values; }

int Light_Count() {
    if (!lights.slots_mode) return PoolActive() ? static_cast<int>(lights.pool.in_use) : 0;
    int count = 0;
    // The sun counts here when it has a slot; in pool mode it is not part of the pool and does not
    // count.
    for (int i = 0; i < kSlotRecords && lights.slots; ++i) count += lights.slots[i].entity != nullptr;
    return count;
}

bool Light_WantsFanCentres() { return lights.slots_mode && lights.fan_centres; }

}  // namespace tesmar

// The dynamic lights of a level, the static lights of its file, and the sun, as Direct3D lights.
//
// A level runs in one of two modes, chosen when it starts. With device slots, up to eight lights stand in the device's
// own slots for the whole frame and light everything. With the light pool, each light is entered at the end of a frame
// into the light lists of the entities and level meshes that its box reaches, nearest first and seven at most; when an
// object is drawn in the next frame, the device lights of its list are switched on and all others off. The sun is
// device light 0 there, and pool record k is device light k + 1.
#pragma once

#include <d3d9.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "base/vec.h"
#include "gfx/material/effect_constants.h"
#include "render/draw_context.h"
#include "render/light/light_list.h"

struct ID3DXEffect;

namespace tesmar {

/// LightRecord::flags.
namespace LightFlag {
inline constexpr uint32_t kType = 0x1a000000;  ///< The object type in the top byte.
inline constexpr uint32_t kEnabled = 0x1;      ///< Its slot is switched on in the device.
inline constexpr uint32_t kCastsShadow = 0x2;
inline constexpr uint32_t kStatic = 0x8;  ///< From the level file.
inline constexpr uint32_t kSun = 0x10;
inline constexpr uint32_t kReached = 0x20;  ///< Reached an object in the last distribution; for the sun: it is on.
}  // namespace LightFlag

/// The entity word of the sun's light.
inline ENTITY* const kSunEntity = reinterpret_cast<ENTITY*>(4660);

struct LightRecord {
    uint32_t flags;
    LightRecord* next;
    ENTITY* entity;  ///< Null for a static light.
    float range, range_sq;
    float stamp;      ///< When a device slot was given to it.
    D3DLIGHT9 light;  ///< Positions and directions in Direct3D axes.
};
static_assert(sizeof(LightRecord) == 128 && offsetof(LightRecord, light) == 24);

/// Engine start: no level, and the sun's record of the pool mode.
void Light_Init();

/// Level start, before its entities: picks the mode, and makes the static lights of the level file.
void Light_OpenLevel();

/// Level end.
void Light_CloseLevel();

/// A new entity stands in the level's ambient light until its floor is found.
void Light_InitEntity(ENTITY& entity);

/// LIGHTRANGE of the entity has changed, or it is new: it gets a light, or loses it.
void Light_UpdateEntity(ENTITY& entity);

/// The entity is going; so is its light.
void Light_RemoveEntity(ENTITY& entity);

/// Before the first view of a frame: the sun, and the lights that have moved.
void Light_FrameStart();

/// After the last view: device lights off, and every light into the lists of what it reaches, for the next frame.
/// `light_view` is the frustum of `light_view` as it was last drawn, if it was: lights outside it are left out. Level
/// meshes are lit only if they were drawn in this frame, whose first view had the render stamp `first_view_stamp`.
void Light_FrameEnd(const Frustum* light_view, uint32_t first_view_stamp);

/// Before an object is drawn: its floor's light, its lights on and the others off, the sun for its albedo.
void Light_SetupObject(DrawContext& object);

/// Before a level face is drawn: the sun for its material's albedo.
void Light_SetSurfaceSun(var albedo);

/// The colour, 0x00RRGGBB, in which the object's floor and own light reach it.
uint32_t Light_ObjectColor(const DrawContext& object);

/// Wire boxes around the reach of the pool lights that `view` sees.
void Light_DrawBoxes(ViewState& view);

/// The lights nearest to the camera of `current`, which is being drawn, that pass `mode` (CAST: only those that cast
/// shadows; SPOTLIGHT: only spot lights). Puts light `n` (from 0) into `hit` and, if given, places `target` at it.
/// Returns how many lights follow from `n` on, itself included.
int View_ToLight(ViewState* current, VIEW* target, int n, uint32_t mode);

/// The entity whose light is entry `n` (0 to 6) of the entity's light list; null for none and for a static light.
ENTITY* Ent_NextLight(const ENTITY& entity, int n);

/// The position and range (w) of the light that casts the stencil shadow of an entity at `position` with the light
/// list `list`; w is -1 for the sun. Direct3D axes.
std::optional<std::array<float, 4>> Light_ForShadow(Vec3 position, std::span<const int16_t> list);

/// What an effect is told of one light, in Direct3D axes: position with range, colour, and direction with range (zero
/// for a point light, and for every light in slot mode).
struct EffectLight {
    std::array<float, 4> position, color, direction;
};

/// Entry `n` of an object's light list, which holds pool light `entry`; in slot mode device slot `n`. Nothing if no
/// light is there.
std::optional<EffectLight> Light_ForEffect(int n, int16_t entry);

/// The sun of this frame.
const SunValues& Light_Sun();

/// Fills the sun and light constants that the object's effect declares: the lights of the object's list, or the
/// view's nearest without an entity, and the sun in the next free slot.
void Light_EffectConstants(const DrawContext& object, ID3DXEffect* effect, const EffectConstants& constants);

/// The records in use, for tests: pool mode walks the used list, slot mode lists the slots with an entity.
int Light_Count();

/// Whether large faces are to be drawn about a vertex in their middle, so that the device lights, which light only
/// vertices, reach their insides: when a spot light, or a point light with D3D_LIGHTRES, is the last point or spot
/// light of the slots.
bool Light_WantsFanCentres();

}  // namespace tesmar

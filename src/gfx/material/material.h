// MATERIAL: how a surface is lit and shaded, by colours or by a shader effect.
//
// Scripts change the `var` fields at will. The renderer reads the floats and handles behind them, which `Mtl_Update`
// derives every frame for each material that has been used once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/var.h"
#include "gfx/material/effect_constants.h"
#include "gfx/state/render_state.h"

struct ID3DXEffect;

namespace tesmar {

struct BMAP;
struct STRING;
struct ENTITY;

enum MaterialFlag : uint32_t {
    kMtlTranslucent = 0x400,
    kMtlPassSolid = 0x800,
    kMtlRequireNormal = 0x1000,
    kMtlRequireHeight = 0x2000,
    kMtlUvMap = 0x4000,
    kMtlNormalMap = 0x8000,
    kMtlTangent = 0x10000,
    kMtlEnableRender = 0x20000,  ///< the event runs before each object is drawn
    kMtlEnableView = 0x40000,    ///< the event runs once for each view
    kMtlEnableTree = 0x80000,
    kMtlScriptParams = 0x200000,  ///< the effect has parameters bound to script variables
    kMtlOverride = 0x400000,
    kMtlOwnsSource = 0x800000,  ///< `effect_source` is a heap block of this material
    kMtlAutoReload = 0x1000000,
    kMtlOwnsEffect = 0x2000000,    ///< holds a reference to `effect`
    kMtlOnSkin = 0x4000000,        ///< was given to a model's skin
    kMtlEffectFailed = 0x8000000,  ///< no new attempt to compile until the effect is released
    kMtlOfView = 0x10000000,       ///< a view's own material, whose event the view runs
    kMtlUsesShaders = 0x20000000,
    kMtlPrepared = 0x40000000,  ///< updated every frame
};

inline constexpr int kMaterialSkills = 20;
inline constexpr int kMaterialSkins = 4;
inline constexpr int kEffectLods = 4;

struct MATERIAL {
    int32_t handle;
    MATERIAL* next;
    const char* name;
    COLOR ambient, diffuse, specular, emissive, map;
    var alpha;  ///< percent
    var power;
    var albedo;
    var scale1, scale2;
    var cycle;  ///< ticks
    var skill[kMaterialSkills];
    float matrix[16];  ///< reaches effects as it is; WDL sees the same words as `var`
    uint32_t flags;
    const char* effect_source;  ///< a file name, or the effect's text
    uint8_t repeat[2];          ///< 1 to 4, from a pass named "..._repeat23"; 0 without one
    uint8_t padding[2];
    BMAP* skin[kMaterialSkins];
    void* event;
    DeviceMaterial colors;
    ID3DXEffect* effect;
    float inverse_scale1, inverse_scale2;
    uint32_t effect_file_time;
    float cycle_vector[4];  ///< the phase, and sine, cosine and tangent of its angle
    EffectConstants constants;
    EffectHandle techniques[kEffectLods];
    EffectHandle lightmap_techniques[kEffectLods];
    EffectHandle repeat_constant;  ///< `iRepeat`
};
static_assert(sizeof(MATERIAL) == 680);
static_assert(offsetof(MATERIAL, ambient) == 12 && offsetof(MATERIAL, alpha) == 72 && offsetof(MATERIAL, skill) == 96);
static_assert(offsetof(MATERIAL, matrix) == 176 && offsetof(MATERIAL, flags) == 240 && offsetof(MATERIAL, skin) == 252);
static_assert(offsetof(MATERIAL, event) == 268 && offsetof(MATERIAL, colors) == 272);
static_assert(offsetof(MATERIAL, effect) == 340 && offsetof(MATERIAL, constants) == 372);

/// Sets a material's values to their defaults.
void Mtl_Init(MATERIAL* material);

/// A listed material with the defaults, in `static_memory` if that is given; null after an error. A name that is taken
/// yields the material that has it.
MATERIAL* Mtl_Create(MATERIAL* static_memory = nullptr, const char* name = nullptr);

/// Makes `mat_flat`, `mat_model` and the other predefined materials, and points their engine variables at them.
void Mtl_InitPredefined();

/// The material with exactly this handle word, or null.
MATERIAL* Mtl_ForHandle(int32_t handle);

/// The material of this name in any case, or null.
MATERIAL* Mtl_ForName(const char* name);

/// The newest material, or null.
MATERIAL* Mtl_First();

/// Ends a material. Does nothing for a predefined one, or for a pointer that is not in the list.
void Mtl_Remove(MATERIAL* material);

/// Listeners are told of each material that `Mtl_Remove` is about to end, until `Mtl_FreeAll`.
void Mtl_AddRemoveListener(void (*listener)(MATERIAL* material));

/// Takes a bitmap that is about to be removed out of all materials' skins.
void Mtl_ForgetBitmap(BMAP* bitmap);

/// Takes a STRING that is about to be removed out of the materials that a script gave it as their effect. An effect
/// compiled from it stays; one that was not compiled yet never is.
void Mtl_ForgetString(STRING* string);

void Mtl_FreeAll();

/// Writes the materials' section of a saved game: their script values, in list order.
void Mtl_SaveAll();

/// Reads that section; false if it is too short.
bool Mtl_LoadAll();

/// Reads past that section, changing nothing; false where Mtl_LoadAll would be.
bool Mtl_CheckAll();

/// Derives the device's colours and the cycle, compiles the effect if need be, and feeds it the script's variables.
void Mtl_Update(MATERIAL* material);

/// Call before using a material: the first time it is updated, and from then on every frame.
inline void Mtl_Refresh(MATERIAL* material) {
    if (material->flags & kMtlPrepared) return;
    material->flags |= kMtlPrepared;
    Mtl_Update(material);
}

/// Once a frame: updates every prepared material.
void Mtl_FrameUpdate();

/// Once a view: runs the events of the materials with ENABLE_VIEW.
void Mtl_RunEvents();

/// When an entity is given `material`: runs its event, unless flags tie the event to rendering.
void Mtl_EntityEvent(ENTITY* entity, MATERIAL* material);

/// Before drawing with `mtl`: runs its event if it has ENABLE_RENDER, with `me` set to `entity`. False if the event
/// forbids drawing. If the event changes `mtl`, the new material takes the old one's place in the `render_` variables.
bool Mtl_RunDrawEvent(ENTITY* entity);

}  // namespace tesmar

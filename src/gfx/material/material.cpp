// The list of materials, their defaults, and the values that are derived from them every frame.
#include "gfx/material/material.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/files/save_buffer.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/names.h"
#include "core/objects/object.h"
#include "gfx/material/effect.h"
#include "script/operands/pointers.h"

namespace tesmar {
namespace {

// Keeps all materials in one list, from creation with default values to removal, and turns what
// scripts set into what the device and shaders need. Each frame the effect clock advances first,
// then the prepared materials are updated: colours, scales, effect, script parameters and cycle,
// in that order. Removal clears the engine's references and tells the listeners before the effect
// is released. Saving, checking and loading walk the same list, so its order is part of the saved
// data.
constexpr var kDefaultAlbedo = 102623;
constexpr var kDefaultCycle = Var_FromInt(480);

// A row of the table below. `variable` is a member pointer, so that the table can be constant and
// still name a field of the engine block. Colours are grey levels up to 255 and alpha is a
// percentage.
struct PredefinedMaterial {
    const char* name;
    MATERIAL* EngineVarBlock::*variable;
    int albedo, ambient, diffuse, specular, emissive, power;
    int alpha = 100;
};

constexpr PredefinedMaterial kPredefined[] = {
    {"mat_flat", &EngineVarBlock::mat_flat, 100, 200, 150, 0, 0, 0},
    {"mat_shaded", &EngineVarBlock::mat_shaded, 0, 200, 200, 0, 0, 0},
    {"mat_terrain", &EngineVarBlock::mat_terrain, 100, 200, 200, 0, 0, 0},
    {"mat_model", &EngineVarBlock::mat_model, 100, 200, 200, 0, 0, 0},
    {"mat_sprite", &EngineVarBlock::mat_sprite, 50, 200, 100, 0, 0, 0},
    {"mat_particle", &EngineVarBlock::mat_particle, 0, 100, 0, 0, 128, 0},
    {"mat_unlit", &EngineVarBlock::mat_unlit, 0, 0, 0, 0, 128, 0},
    {"mat_metal", &EngineVarBlock::mat_metal, 100, 100, 100, 255, 0, 10},
    {"mat_sky", &EngineVarBlock::mat_sky, 0, 255, 0, 0, 0, 0},
    {"mat_shadow", &EngineVarBlock::mat_shadow, 0, 0, 0, 0, 0, 0, 50},
};

/// A saved game holds the words from the colours through the flags.
constexpr size_t kSavedBytes = offsetof(MATERIAL, effect_source) - offsetof(MATERIAL, ambient);
// Fields added to or removed from this range would change the size of the block in saved games;
// this stops the build instead.
static_assert(kSavedBytes == 232);

/// The flags that describe what a material holds now, and that no saved game may overwrite.
constexpr uint32_t kLiveFlags =
    kMtlOwnsSource | kMtlOwnsEffect | kMtlEffectFailed | kMtlScriptParams | kMtlUsesShaders | kMtlPrepared;

// `predefined` remembers the materials made at start-up, in the order of kPredefined, because a
// script may point the engine variables elsewhere.
struct Materials {
    ObjectList<MATERIAL> list;
    std::vector<void (*)(MATERIAL*)> remove_listeners;
    MATERIAL* predefined[std::size(kPredefined)] = {};
};
Materials materials;

constexpr COLOR Grey(int level) { return {Var_FromInt(level), Var_FromInt(level), Var_FromInt(level)}; }

// Maps 0 to 255 onto 0 to 1 without clamping; a level of 128 becomes about 0.5.
ColorValue DeviceColor(const COLOR& color, float alpha = 1) {
    return {Var_ToFloat(color.red) / 255, Var_ToFloat(color.green) / 255, Var_ToFloat(color.blue) / 255, alpha};
}

// A scale of zero counts as no scaling: 0 gives 1, while 2 gives 0.5.
float Inverse(var scale) { return scale == 0 ? 1 : 1 / Var_ToFloat(scale); }

void UpdateCycle(MATERIAL* material) {
    const int64_t cycle = material->cycle;
    // The remainder is taken in integers, before the conversion to float, so precision does not
    // fade as the tick count grows. A quarter of the way through the cycle, the phase is 0.25, the
    // sine 1, the cosine about 0 and the tangent huge. A cycle of 0 holds the phase at 0.
    const float phase = cycle == 0 ? 0 : static_cast<float>(ev::total_ticks % cycle) / static_cast<float>(cycle);
    const float angle = phase * 2 * std::numbers::pi_v<float>;
    std::ranges::copy(std::array{phase, std::sin(angle), std::cos(angle), std::tan(angle)}, material->cycle_vector);
}

}  // namespace

// Leaves flags, skins, scales and effect as they are.
void Mtl_Init(MATERIAL* material) {
    material->ambient = material->diffuse = material->map = Grey(255);
    material->specular = material->emissive = Grey(0);
    material->alpha = Var_FromInt(100);
    material->power = 0;
    material->albedo = kDefaultAlbedo;
    material->cycle = kDefaultCycle;
}

MATERIAL* Mtl_Create(MATERIAL* static_memory, const char* name) {
    MATERIAL* material = Obj_Create(name, ObjectKind::kMaterial, materials.list, static_memory);
    if (material) Mtl_Init(material);
    return material;
}

void Mtl_InitPredefined() {
    for (size_t i = 0; i < std::size(kPredefined); ++i) {
        const PredefinedMaterial& row = kPredefined[i];
        // The engine variable and the private copy start out equal; Mtl_Remove later restores the
        // first from the second.
        MATERIAL* material = engine.*row.variable = materials.predefined[i] = Mtl_Create(nullptr, row.name);
        if (!material) return;
        material->albedo = Var_FromInt(row.albedo);
        material->ambient = Grey(row.ambient);
        material->diffuse = Grey(row.diffuse);
        material->specular = Grey(row.specular);
        material->emissive = Grey(row.emissive);
        material->power = Var_FromInt(row.power);
        material->alpha = Var_FromInt(row.alpha);
    }
}

MATERIAL* Mtl_ForHandle(int32_t handle) { return handle > 0 ? materials.list.FindHandle(handle) : nullptr; }

MATERIAL* Mtl_ForName(const char* name) {
    const NameEntry* entry = name ? ObjName_Peek(name) : nullptr;
    return entry && entry->kind == ObjectKind::kMaterial ? static_cast<MATERIAL*>(entry->object) : nullptr;
}

MATERIAL* Mtl_First() { return materials.list.First(); }

void Mtl_Remove(MATERIAL* material) {
    // The renderer falls back on the predefined materials, so those stay.
    if (!materials.list.Contains(material) || std::ranges::count(materials.predefined, material) != 0) return;
    for (size_t i = 0; i < std::size(kPredefined); ++i) {
        MATERIAL*& variable = engine.*kPredefined[i].variable;
        // A script may have put its own material in place of a predefined one; the variable falls
        // back on the original.
        if (variable == material) variable = materials.predefined[i];
    }
    if (engine.mtl == material) engine.mtl = nullptr;
    if (engine.render_material == material) {
        engine.render_material = nullptr;
        engine.render_d3dmaterial = nullptr;
        engine.render_d3dxeffect = nullptr;
    }
    // A skin's material lends its colours without becoming render_material.
    if (engine.render_d3dmaterial == reinterpret_cast<_D3DMATERIAL9*>(&material->colors)) {
        engine.render_d3dmaterial = nullptr;
    }
    // Listeners still find the material whole, with its effect, but no longer in the engine's
    // render pointers.
    for (const auto listener : materials.remove_listeners) listener(material);
    Syn_ClearRefs(material);
    // Data on compiled effects is keyed by the material's address, so it must go before that
    // address can be used again.
    Mtl_ReleaseEffect(material, true);
    materials.list.Remove(material);
}

void Mtl_AddRemoveListener(void (*listener)(MATERIAL* material)) {
    // Adding a listener twice has no effect. Mtl_FreeAll drops them all, so they must be added
    // again afterwards.
    if (std::ranges::count(materials.remove_listeners, listener) == 0) materials.remove_listeners.push_back(listener);
}

void Mtl_ForgetBitmap(BMAP* bitmap) {
    for (MATERIAL* material : materials.list) std::ranges::replace(material->skin, bitmap, nullptr);
}

void Mtl_ForgetString(STRING* string) {
    for (MATERIAL* material : materials.list) {
        // The source may be a STRING object instead of plain characters, hence the comparison by
        // address. The text is not freed here, and an effect already compiled from it stays in
        // use; with the file time at 0 it is no longer watched for changes.
        if (material->effect_source != reinterpret_cast<const char*>(string)) continue;
        material->effect_source = nullptr;
        material->flags &= ~kMtlOwnsSource;
        material->effect_file_time = 0;
    }
}

void Mtl_FreeAll() {
    // Effects go while their materials still exist, and Effect_Close comes last, when no material
    // holds one. Remove listeners are not called.
    for (MATERIAL* material : materials.list) Mtl_ReleaseEffect(material, true);
    materials.list.FreeAll();
    materials.remove_listeners.clear();
    std::ranges::fill(materials.predefined, nullptr);
    for (const PredefinedMaterial& row : kPredefined) engine.*row.variable = nullptr;
    engine.mtl = nullptr;
    Effect_Close();
}

void Mtl_Update(MATERIAL* material) {
    // Only the diffuse colour carries the material's alpha: 50 percent becomes 0.5, while the
    // others keep 1.
    material->colors = {DeviceColor(material->diffuse, Var_ToFloat(material->alpha) / 100),
                        DeviceColor(material->ambient), DeviceColor(material->specular),
                        DeviceColor(material->emissive), Var_ToFloat(material->power)};
    material->inverse_scale1 = Inverse(material->scale1);
    material->inverse_scale2 = Inverse(material->scale2);
    // This may release, replace or create the effect, so its pointer and handles are read only
    // after it.
    Effect_Compile(material);
    // The object being drawn takes up the effect that an event has just loaded into the material that draws it.
    if (engine.render_material == material) engine.render_d3dxeffect = material->effect;
    Effect_BindScriptParams(material);
    // The handle is null unless the effect declares vecCycle, which spares the trigonometry for
    // the rest.
    if (material->constants.vecCycle) UpdateCycle(material);
}

void Mtl_FrameUpdate() {
    // Must come first: it decides whether the updates below look for changed effect files.
    Effect_FrameUpdate();
    for (MATERIAL* material : materials.list) {
        if (material->flags & kMtlPrepared) Mtl_Update(material);
    }
}

void Mtl_SaveAll() {
    // No count or name is written, so a load needs the same materials in the same order.
    for (const MATERIAL* material : materials.list) SaveBuf_PutBlock(&material->ambient, kSavedBytes);
}

bool Mtl_CheckAll() {
    // Steps over exactly what Mtl_LoadAll would read, without touching a material.
    for ([[maybe_unused]] const MATERIAL* material : materials.list) SaveBuf_Skip(kSavedBytes);
    return SaveBuf_Ok();
}

bool Mtl_LoadAll() {
    for (MATERIAL* material : materials.list) {
        // Taken before the block is read, since that overwrites the flags.
        const uint32_t live_flags = material->flags & kLiveFlags;
        if (!SaveBuf_GetBlock(&material->ambient, kSavedBytes)) return false;
        // Ownership and state bits come from the present, the rest from the saved game, and what
        // the current effect declares is added on top. A saved kMtlOwnsEffect is thus dropped if
        // the material owns no effect now.
        material->flags = (material->flags & ~kLiveFlags) | live_flags | Effect_DeclaredFlags(material);
    }
    return true;
}

}  // namespace tesmar

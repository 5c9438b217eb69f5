// A material's event runs once for each view, before each object, or when an entity gets the material: its flags say
// which. An event may remove materials, so none is trusted after a call until it has been found again by its handle.
#include <utility>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/material/material.h"
#include "script/run/calls.h"

namespace tesmar {
namespace {

constexpr uint32_t kRenderEventFlags = kMtlEnableRender | kMtlEnableView | kMtlEnableTree;

var CallEvent(MATERIAL* material) {
    engine.mtl = material;
    return Script_Call1(material->event, Script_Value(material));
}

void SwitchMaterial(const MATERIAL* old_material, ID3DXEffect* old_effect, MATERIAL* material) {
    Mtl_Refresh(material);
    if (engine.render_material == old_material) engine.render_material = material;
    if (engine.render_d3dmaterial == reinterpret_cast<const _D3DMATERIAL9*>(&old_material->colors)) {
        engine.render_d3dmaterial = reinterpret_cast<_D3DMATERIAL9*>(&material->colors);
    }
    if (engine.render_d3dxeffect == old_effect) engine.render_d3dxeffect = material->effect;
    D3D_SetMaterial(material->colors);
}

}  // namespace

void Mtl_RunEvents() {
    if (ev::debug_mode > 0) return;
    engine.me = nullptr;
    for (MATERIAL* material = Mtl_First(); material;) {
        const int32_t handle = material->handle;
        const int32_t next_handle = material->next ? material->next->handle : 0;
        if (material->event && (material->flags & (kMtlEnableView | kMtlOfView)) == kMtlEnableView) CallEvent(material);
        material = Mtl_ForHandle(handle) == material ? material->next : Mtl_ForHandle(next_handle);
    }
}

void Mtl_EntityEvent(ENTITY* entity, MATERIAL* material) {
    if (!material || !material->event || (material->flags & kRenderEventFlags)) return;
    ENTITY* const caller = std::exchange(engine.me, entity);
    CallEvent(material);
    engine.me = caller;
}

bool Mtl_RunDrawEvent(ENTITY* entity) {
    MATERIAL* material = engine.mtl;
    if (!material || !material->event || !(material->flags & kMtlEnableRender) || ev::debug_mode > 0) return true;
    const int32_t handle = material->handle;
    ID3DXEffect* effect = material->effect;
    engine.me = entity;
    if (CallEvent(material) == kVarOne || !engine.mtl || Mtl_ForHandle(handle) != material) return false;

    // The event may also have given the same material another effect.
    if (engine.mtl != material || material->effect != effect) SwitchMaterial(material, effect, engine.mtl);
    return true;
}

}  // namespace tesmar

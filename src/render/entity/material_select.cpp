/*
 * Keeps the engine's shared material pointers in step with the view's and the skin's choice.
 * View_ApplyMaterial sets `material_override`, Mtl_SelectSkinMaterial consults it for each subset,
 * and View_ReleaseMaterial clears it.
 */
#include "render/entity/material_select.h"

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/material/material.h"
#include "script/run/calls.h"

namespace tesmar {
namespace {

// Exactly 1 refuses; another nonzero result lets the view go on.
bool Refused(var result) { return result == kVarOne; }

}  // namespace

void Mtl_Use(MATERIAL* material) {
    Mtl_Refresh(material);
    engine.mtl = engine.render_material = material;
    engine.render_d3dxeffect = material->effect;
}

bool View_ApplyMaterial(ViewState& view, MATERIAL* material) {
    // A defined material compiles its effect when it is first used, and a view may be the first to use it.
    if (material) Mtl_Refresh(material);
    view.material_override = material && material->effect;
    if (view.material_override) {
        Mtl_Use(material);
        engine.render_d3dmaterial = reinterpret_cast<_D3DMATERIAL9*>(&material->colors);
        D3D_SetMaterial(material->colors);
    }
    if (!material) return true;
    material->flags |= kMtlOfView;
    if ((material->flags & kMtlEnableView) && material->event && ev::debug_mode < kVarOne) {
        // A refusal leaves the override and the pointers set.
        if (Refused(Script_Call1(material->event, reinterpret_cast<var>(material)))) return false;
    }
    return true;
}

void View_ReleaseMaterial(ViewState& view) {
    view.material_override = false;
    engine.render_material = nullptr;
    engine.render_d3dxeffect = nullptr;
    engine.render_d3dmaterial = nullptr;
}

void Mtl_SelectSkinMaterial(const ViewState& view, MATERIAL* material) {
    if (view.material_override) {
        // The view's pointers stay untouched, so the subset draws with the view's effect.
        if (!material || !(material->flags & kMtlOverride)) return;
    }
    // Cleared first, or the subset would inherit the effect or colours of the one before.
    engine.render_material = nullptr;
    engine.render_d3dxeffect = nullptr;
    engine.render_d3dmaterial = nullptr;
    if (!material) return;
    Mtl_Refresh(material);
    if (material->flags & kMtlOnSkin) engine.render_d3dmaterial = reinterpret_cast<_D3DMATERIAL9*>(&material->colors);
    if (material->effect) {
        // Without an effect `render_material` stays null, and ApplyMaterial then puts the entity's
        // material and effect there but keeps the skin's colours.
        engine.render_d3dxeffect = material->effect;
        engine.render_material = material;
    }
}

}  // namespace tesmar

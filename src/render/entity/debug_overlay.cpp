// The lines of the overlay do not take part in lighting: their colour is the texture factor, the one state that the
// rest of the renderer leaves at white. Fill mode and texture factor are set here and put back before returning.
#include "render/entity/debug_overlay.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <algorithm>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/device/d3d_error.h"
#include "gfx/device/device.h"
#include "gfx/draw/line.h"
#include "gfx/state/render_state.h"
#include "gfx/state/viewport.h"
#include "render/view/view_setup.h"
#include "world/entity/entity.h"
#include "world/model/model_record.h"

namespace tesmar {
namespace {

constexpr uint32_t kOwnBoxColor = 0xFF0000FF;
constexpr uint32_t kHullBoxColor = 0xFF0088FF;
constexpr uint32_t kTranslucentAlpha = 0x88000000;
constexpr float kInFront = 0.9999f;
constexpr uint32_t kWhite = 0xFFFFFFFF;

/// The entity's box by its hull bits, in its own axes before scaling; false for none.
bool HullBox(const ENTITY& entity, Vec3& min, Vec3& max, uint32_t& color) {
    const uint32_t hull = entity.eflags & (EntState::NARROW | EntState::FAT);
    const bool terrain = entity.model && (entity.model->flags & kModelTerrain);
    if (terrain || hull == (EntState::NARROW | EntState::FAT)) {
        min = Vec_VarToFloat(entity.hull_min), max = Vec_VarToFloat(entity.hull_max), color = kOwnBoxColor;
    } else if (hull == EntState::NARROW) {
        min = Vec_VarToFloat(ev::hull_narrowmin), max = Vec_VarToFloat(ev::hull_narrowmax), color = kHullBoxColor;
    } else if (hull == EntState::FAT) {
        min = Vec_VarToFloat(ev::hull_fatmin), max = Vec_VarToFloat(ev::hull_fatmax), color = kHullBoxColor;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool Debug_OverlayWanted(const DrawContext& object) {
    return (Var_ToInt(ev::d3d_lines) & 1) || object.view.Has(ViewFlag::WIREFRAME) ||
           (object.entity && object.entity == engine.watched);
}

void Debug_DrawWireframe(ID3DXMesh* mesh, int subset, uint32_t color) {
    IDirect3DDevice9* device = D3D_HasDevice() ? D3D_GetDevice() : nullptr;
    if (!device || !mesh) return;
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, color);
    D3D_SetStage0Args(D3DTA_TFACTOR, D3DTA_TFACTOR);
    D3D_SetStageOps(0, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1);
    D3D_SetStageOps(1, D3DTOP_DISABLE, D3DTOP_DISABLE);
    D3D_DisableStage(2);
    D3D_SetBlendMode(BlendMode::Opaque, DepthMode::TestOnly);
    D3D_SetAlphaTest(false);
    D3D_SetFog(kNoFog);
    D3D_SetDepthRangeMax(kInFront);
    D3D_CheckDraw(mesh->DrawSubset(std::max(subset, 0)));
    D3D_SetDepthRangeMax(1);
    D3D_SetStage0Args(D3DTA_TEXTURE, D3DTA_TEXTURE);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, kWhite);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
}

void Debug_DrawHullBox(const DrawContext& object) {
    const ENTITY* entity = object.entity;
    if (!entity) return;
    const bool watched = entity == engine.watched;
    if (!watched && ((entity->flags & EntFlag::PASSABLE) || !(entity->eflags & (EntState::NARROW | EntState::FAT)))) {
        return;
    }
    Vec3 min, max;
    uint32_t color;
    if (!HullBox(*entity, min, max, color)) return;
    if (object.pass == EntityPass::kTranslucent) color = (color & 0xFFFFFF) | kTranslucentAlpha;
    // The world transform scales what it places, so the box is shrunk by as much beforehand.
    const Vec3 scale = Vec_VarToFloat(entity->scale);
    for (int axis = 0; axis < 3; ++axis) {
        if (scale[axis] == 0) return;
        min[axis] /= scale[axis], max[axis] /= scale[axis];
    }
    Draw_Box3D(min, max, color);
    D3D_SetStage0Args(D3DTA_TEXTURE, D3DTA_TEXTURE);
}

}  // namespace tesmar

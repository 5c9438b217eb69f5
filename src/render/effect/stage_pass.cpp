#include "render/effect/stage_pass.h"

#include "core/objects/engine_block.h"
#include "gfx/bitmap/texture.h"
#include "gfx/draw/quad.h"
#include "gfx/material/material.h"
#include "gfx/state/presets.h"
#include "gfx/state/render_state.h"
#include "render/entity/effect_pass.h"
#include "render/entity/material_select.h"
#include "world/entity/entity.h"

namespace tesmar {

void View_StagePass(ViewState& view, BMAP* bitmap, bool blend) {
    D3D_State2D();
    D3D_SetBlendMode(blend ? BlendMode::Translucent : BlendMode::Opaque, DepthMode::Off);
    if (bitmap) D3D_SetTexture(0, Bmap_GetTexture(bitmap));
    const ScreenRect& rect = view.camera.rect;
    const auto draw = [&] { Draw_ViewRectQuad(bitmap, rect, 0xFFFFFFFF); };
    if (engine.render_d3dxeffect) {
        // The view's entity stands for the object, so that the effect can read its skills.
        ENTITY* genius = view.view->genius;
        const DrawContext object = {view, genius, genius ? genius->model : nullptr, {}};
        if (Effect_Run(object, draw, bitmap, engine.render_stencil)) return;
    }
    draw();
}

void Shadow_StencilPass(ViewState& view) {
    if (!engine.render_stencil || view.Has(ViewFlag::NOSHADOW)) return;
    // Only a mask of this view is laid over it: without an effect the shade went to the view itself, and a mask
    // left from earlier frames would cover the scene.
    if (view.shadow_mode != ShadowMode::kStencil || !engine.mat_shadow || !engine.mat_shadow->effect) return;
    Mtl_Use(engine.mat_shadow);
    View_StagePass(view, engine.render_stencil, true);
}

}  // namespace tesmar

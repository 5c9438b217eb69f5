// Layer entities hang in the 2D layers of the screen rather than in the world. A view entity, such as a weapon, is
// drawn in front of its view's camera in camera space, over a cleared depth buffer; a sky entity is drawn about the
// eye of the view that is being drawn, by the kind of sky that its flags name.
#include "render/entity/layer_entities.h"

#include "core/objects/engine_block.h"
#include "gfx/bitmap/render_target.h"
#include "gfx/state/viewport.h"
#include "render/entity/dispatch.h"
#include "render/entity/mesh_draw.h"
#include "render/entity/sprite_draw.h"
#include "render/frame/frame_render.h"
#include "render/sky/sky_step.h"
#include "render/view/view_setup.h"
#include "world/entity/appearance.h"
#include "world/entity/entity.h"
#include "world/entity/placement.h"
#include "world/model/model_record.h"

namespace tesmar {
namespace {

constexpr var kNoLayer = -999999;

struct LayerState {
    var last_layer = kNoLayer;
};
LayerState layers;

bool IsSky(const ENTITY& entity) { return entity.flags2 & EntFlag2::SKY; }

/// A view entity: drawn through its own view, in that view's space, on top of what is there.
void DrawInFrontOfView(ENTITY& entity, var layer) {
    VIEW* view = entity.view && View_IsListed(entity.view) ? entity.view : engine.camera;
    if (!view) return;
    if (!RenderTarget_Set(view->bmap, true, 0, 0)) {
        RenderTarget_Set(view->bmap, false, 0, 0);
        return;
    }
    ViewState state = View_Activate(*view, CameraSpace::kView);
    const CurrentView current(state);
    View_Setup(state);
    if (layer != layers.last_layer) {
        View_Clear(state.camera.rect, ViewClear::DepthOnly, 1);
        layers.last_layer = layer;
    }
    D3D_SetViewportRect(state.camera.rect);
    DrawContext object = {state, &entity, entity.model, entity.float_pos, EntityPass::kShadowed};
    if (entity.model->flags & kModelSprite) {
        Sprite_DrawEntity(object);
    } else if (entity.model->flags & kModelHasMesh) {
        Mesh_DrawEntity(object);
        if (object.Alive() && (entity.eflags & EntState::kTwoPass)) {
            object.pass = EntityPass::kTranslucent;
            Mesh_DrawEntity(object);
        }
    }
    D3D_SetViewportScreen();
    RenderTarget_Set(view->bmap, false, 0, 0);
}

/// Whether an opaque script sky takes the place of the level's own, which it then removes for good.
void ReplaceLevelSky(const ENTITY& entity, ENTITY** keep) {
    if (Ent_IsTransparent(entity)) return;
    for (ENTITY** level_sky : {&engine.sky_cube_level, &engine.sky_dome_level}) {
        if (level_sky != keep || *level_sky != &entity) *level_sky = nullptr;
    }
}

void DrawSky(ViewState& view, ENTITY& entity) {
    if (entity.view && entity.view != view.view) return;
    if ((view.Has(ViewFlag::NOFLAG1) && (entity.flags & 1)) || view.Has(ViewFlag::SHADOWONLY)) return;
    DrawContext object = {view, &entity, entity.model, view.camera.eye + entity.float_pos, EntityPass::kShadowed};
    const uint32_t kind = entity.flags2;
    if (entity.model->flags & kModelSprite) {
        if (kind & EntFlag2::DOME) {
            ReplaceLevelSky(entity, &engine.sky_dome_level);
            const int layers_count = static_cast<int>(Model_SpriteFrames(entity.model).size());
            for (int layer = 0; layer < layers_count && object.Alive(); ++layer) Sky_DrawDomeLayer(object, layer);
        } else if (kind & (EntFlag2::SCENE | EntFlag2::CYLINDER)) {
            Sky_DrawSceneLayer(object);
        } else if (kind & EntFlag2::CUBE) {
            ReplaceLevelSky(entity, &engine.sky_cube_level);
            Sky_DrawCube(object);
        } else {
            Sprite_DrawEntity(object);
        }
    } else if (entity.model->flags & kModelHasMesh) {
        if (kind & EntFlag2::SCENE) ReplaceLevelSky(entity, nullptr);
        Mesh_DrawEntity(object);
    }
}

}  // namespace

void Ent_Render(ENTITY& entity, var layer) {
    if (!(entity.flags2 & EntFlag2::SHOW) || (entity.flags & EntFlag::INVISIBLE) || !entity.model ||
        !(entity.model->flags & ~kModelNotLoaded)) {
        return;
    }
    Ent_UpdateMatrix(entity);
    entity.flags &= ~EntFlag::SHADOW;
    if (!entity.material) entity.material = Ent_DefaultMaterial(entity);
    if (!IsSky(entity)) {
        DrawInFrontOfView(entity, layer);
        return;
    }
    if (ViewState* view = Render_CurrentView()) DrawSky(*view, entity);
}

void Ent_ForgetLayer() { layers.last_layer = kNoLayer; }

}  // namespace tesmar

// The passes over the layer list. The mouse acts first, since it may call scripts; then the objects are drawn with no
// script in between, so that quads of equal state share draw calls.
#include "ui/draw/layer_draw.h"

#include <vector>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/render_target.h"
#include "gfx/device/device.h"
#include "gfx/draw/quad.h"
#include "gfx/draw/video_texture.h"
#include "gfx/state/draw_call.h"
#include "render/entity/layer_entities.h"
#include "ui/layers/layer_entity.h"
#include "ui/mouse/mouse.h"
#include "ui/panel/panel.h"
#include "ui/text/text.h"
#include "world/entity/entity_flags.h"

namespace tesmar {
namespace {

/// Playing video lies under the objects of this layer and above, or under the last object.
constexpr var kMediaLayer = 900 * kVarOne;

/// Kept between passes, so that a pass allocates nothing.
std::vector<LayerHead*> walk;

PANEL& AsPanel(LayerHead& head) { return reinterpret_cast<PANEL&>(head); }
TEXT& AsText(LayerHead& head) { return reinterpret_cast<TEXT&>(head); }

/// Draws into the object's target bitmap, cleared to black over the object's area first.
template <class Draw>
void DrawIntoTarget(BMAP* target, var x, var y, var width, var height, Draw draw) {
    if (!target) {
        draw();
        return;
    }
    D3D_DrawPrimitive();
    if (!RenderTarget_Set(target, true, 0, 0)) return;
    Layer_ClearRect(x, y, width, height);
    draw();
    D3D_DrawPrimitive();
    RenderTarget_Set(target, false, 0, 0);
}

var TextTargetHeight(const TEXT& text) {
    if (text.size_y != kTextUnlimited) return text.size_y;
    return Var_FromInt(text.target_map->height) - text.head.pos_y;
}

}  // namespace

void Layer_DrawObject(LayerHead& object) {
    if (object.kind == kLayerKindEntity) {
        ENTITY& entity = reinterpret_cast<LayerEntity&>(object).body;
        if (!(entity.flags2 & EntFlag2::SKY)) {
            D3D_DrawPrimitive();
            Ent_Render(entity, object.layer);
        }
    } else if (object.kind == kLayerKindPanel) {
        PANEL& panel = AsPanel(object);
        if (!(object.flags & kLayerVisible)) Pan_ResetButtonCounters(panel);
        DrawIntoTarget(panel.target_map, object.pos_x, object.pos_y, panel.size_x, panel.size_y,
                       [&] { Pan_Draw(panel); });
    } else if (object.kind == kLayerKindText) {
        TEXT& text = AsText(object);
        const var height = text.target_map ? TextTargetHeight(text) : 0;
        DrawIntoTarget(text.target_map, object.pos_x, object.pos_y, Var_FromInt(Video_Width()), height,
                       [&] { Txt_Draw(text); });
    }
}

void Layers_Draw(bool behind) {
    Layer_PurgeRemovedEntities();  // without a device too, or nothing would free them
    if (!engine_state.video || !D3D_HasDevice()) return;
    engine.me = engine.you = nullptr;
    Mouse_Update();
    Ent_ForgetLayer();
    const QuadBatch batch;
    bool video_drawn = false;
    // Material events of layer entities may remove objects, so the walk goes over a copy and asks before each one.
    std::vector<LayerHead*>& objects = walk;
    objects.clear();
    for (LayerHead* object : Layer_List()) objects.push_back(object);
    for (LayerHead* object : objects) {
        if (!Layer_IsListed(object)) continue;
        if (behind && object->layer >= 0) break;
        if (!behind && object->layer < 0) continue;
        if (!video_drawn && (object->layer >= kMediaLayer || object == objects.back())) {
            D3D_DrawPrimitive();
            VideoTex_DrawFullscreen();
            video_drawn = true;
        }
        if (object->flags & kLayerVisible) Layer_DrawObject(*object);
    }
}

}  // namespace tesmar

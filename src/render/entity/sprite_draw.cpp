// A sprite's quad stands in the plane x = 0 of its own space and faces +x, so a billboard turns it by the camera's pan
// and 180 degrees. Its size is that of the image in pixels times SCALE_X and SCALE_Y, and texels are sampled at their
// centres, so that a sprite shows its image's edge pixels whole.
#include "render/entity/sprite_draw.h"

#include <d3d9.h>

#include <algorithm>
#include <array>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/d3d_error.h"
#include "gfx/device/device.h"
#include "gfx/material/material.h"
#include "gfx/state/draw_call.h"
#include "gfx/state/presets.h"
#include "gfx/state/render_state.h"
#include "gfx/state/viewport.h"
#include "render/entity/effect_pass.h"
#include "render/entity/material_select.h"
#include "render/entity/mesh_draw.h"
#include "render/frame/view_passes.h"
#include "render/view/view_setup.h"
#include "world/entity/entity.h"
#include "world/model/frames.h"

namespace tesmar {
namespace {

/// Sprites with this bit in flags2 keep their own angles.
constexpr uint32_t kOwnAngles = 0x100000;

using SpriteQuad = std::array<MeshVertex, 4>;

SpriteQuad BuildQuad(const BMAP& bitmap, float scale_x, float scale_y) {
    const float image_w = static_cast<float>(bitmap.width), image_h = static_cast<float>(bitmap.height);
    const ScreenSize texture = Tex_SurfaceSize(&bitmap);
    const float tw = static_cast<float>(std::max(texture.width, 1)),
                th = static_cast<float>(std::max(texture.height, 1));
    const float a = image_w * scale_x / 2, b = image_h * scale_y / 2;
    const float u0 = 0.5f / tw, u1 = (image_w - 0.5f) / tw, v0 = 0.5f / th, v1 = (image_h - 0.5f) / th;
    const Vec3 normal = {1, 0, 0};
    return {{{{0, b, -a}, normal, u0, v0},
             {{0, b, a}, normal, u1, v0},
             {{0, -b, a}, normal, u1, v1},
             {{0, -b, -a}, normal, u0, v1}}};
}

/// The angles of a billboard, or the sprite's own.
Euler FacingAngles(const ViewState& view, const ENTITY& entity) {
    Euler angles = entity.float_angle;
    const bool roll_only = entity.angle.roll != 0 && entity.angle.pan == 0 && entity.angle.tilt == 0;
    const bool own = (entity.flags & EntFlag::DECAL) || entity.angle.pan != 0 || entity.angle.tilt != 0 ||
                     (entity.flags2 & kOwnAngles);
    if (own && !roll_only) return angles;
    if ((entity.flags & EntFlag::kOutsideWorld) && !(entity.flags2 & EntFlag2::SKY)) {
        angles.pan += 180;
        return angles;
    }
    angles.pan = view.camera.angles.pan + 180;
    angles.tilt = roll_only ? -Ang_Normalize(view.camera.angles.tilt) : 0;
    return angles;
}

Mat4 PlacedAt(Vec3 position, Euler angles) {
    return Mat4_FromRotation(Mat_SwapYZ(Mat_FromAngle(angles)), Vec_SwapYZ(position));
}

void DrawQuad(DrawContext& object, BMAP& bitmap) {
    if (!D3D_HasDevice()) return;
    ENTITY& entity = *object.entity;
    ev::num_visentpolys = Var_Add(ev::num_visentpolys, kVarOne);
    ev::num_vistriangles = Var_Add(ev::num_vistriangles, Var_FromInt(2));
    entity.eflags &= ~EntState::CLIPPED;
    // The sky layers' states give the doubled texture colour and leave out fog, alpha test and culling until the
    // entity's states decide them; the sprite preset over them brings the mipmap bias of sprites.
    D3D_StateSprite();
    D3D_StateTerrainChunked();
    D3D_SetCullMode(entity.flags & EntFlag::DECAL);
    D3D_SetTextureAddress(0, AddressMode::Clamp);
    const bool sky = entity.flags2 & EntFlag2::SKY;
    const uint32_t extra = sky || (bitmap.flags & kBmapAlpha) ? 0 : EntFlag::OVERLAY;
    Mesh_SetEntityStates(object, &bitmap, entity.flags | extra);
    if (sky) D3D_SetBlendMode(BlendMode::Unchanged, DepthMode::TestOnly);
    SpriteQuad quad = BuildQuad(bitmap, Var_ToFloat(entity.scale.x), Var_ToFloat(entity.scale.y));
    if (engine.mtl && (engine.mtl->flags & kMtlEnableRender) && !Mtl_RunDrawEvent(&entity)) return;
    // The event may have removed the entity, or the bitmap of its frame.
    if (!object.Alive() || std::ranges::count(Model_SpriteFrames(object.model), &bitmap) == 0) return;
    view_passes.pick_sprite(object, quad);
    D3D_SetFVF(kMeshVertexFormat);
    const auto draw = [&] { D3D_DrawFanUP(quad.data(), quad.size(), sizeof(MeshVertex)); };
    if (engine.render_d3dxeffect) {
        MATERIAL* material = engine.render_material;
        const float scale1 = material && material->inverse_scale1 != 0 ? material->inverse_scale1 : 1;
        const float scale2 = material && material->inverse_scale2 != 0 ? material->inverse_scale2 : 1;
        for (MeshVertex& vertex : quad) {
            vertex.u2 = vertex.u * scale2;
            vertex.v2 = vertex.v * scale2;
            vertex.u *= scale1;
            vertex.v *= scale1;
        }
        if (Effect_Run(object, draw, &bitmap)) {
            D3D_ResetDepthRange(entity.flags | extra);
            return;
        }
        engine.render_d3dxeffect = nullptr;
    }
    draw();
    D3D_ResetDepthRange(entity.flags | extra);
}

BMAP* FrameBitmap(const DrawContext& object) {
    const std::span<BMAP*> frames = Model_SpriteFrames(object.model);
    if (frames.empty()) return nullptr;
    const int frame = std::clamp(Ent_FrameIndex(*object.entity), 0, static_cast<int>(frames.size()) - 1);
    return frames[frame];
}

void DrawAt(DrawContext& object, Euler angles) {
    BMAP* bitmap = FrameBitmap(object);
    if (!bitmap) return;
    Render_SetMaps(bitmap);
    Mtl_SelectSkinMaterial(object.view, nullptr);
    view_passes.object_lights(object);
    Mat_SetWorld(PlacedAt(object.position, angles));
    DrawQuad(object, *bitmap);
    Mat_SetWorld(Mat4_Identity());
}

}  // namespace

void Sprite_DrawEntity(DrawContext& object) {
    // An INVISIBLE sprite is collected only for its SHADOW, which still follows it; the sprite itself is not drawn.
    if (object.entity->flags & EntFlag::INVISIBLE) {
        view_passes.object_lights(object);
        return;
    }
    DrawAt(object, FacingAngles(object.view, *object.entity));
}

void Sprite_DrawTurned(DrawContext& object, Euler angles) { DrawAt(object, angles); }

}  // namespace tesmar

// The fixed-function path draws a subset as texture x light x 2, so that a grey of 128 shows a skin as it is; a level
// mesh lights its lightmap first and lays the texture over it. A material with an effect draws the subset through the
// effect's passes instead, and falls back to the fixed path when the effect refuses its constants.
#include "render/entity/mesh_draw.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <algorithm>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/convert.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/caps.h"
#include "gfx/device/d3d_error.h"
#include "gfx/device/device.h"
#include "gfx/draw/frame.h"
#include "gfx/material/material.h"
#include "gfx/state/object_flags.h"
#include "gfx/state/presets.h"
#include "gfx/state/render_state.h"
#include "gfx/state/viewport.h"
#include "render/entity/debug_overlay.h"
#include "render/entity/effect_pass.h"
#include "render/entity/material_select.h"
#include "render/frame/view_passes.h"
#include "render/level/level_faces.h"
#include "render/view/fog.h"
#include "render/view/view_setup.h"
#include "world/entity/entity.h"
#include "world/entity/placement.h"
#include "world/level/level.h"
#include "world/model/mesh_buffers.h"
#include "world/model/mesh_data.h"
#include "world/model/skins.h"

namespace tesmar {
namespace {

constexpr float kOpaque = 0.999f;
constexpr int kLevelSkyAmbientBase = 128;
/// Subsets past the hide mask's width are always drawn.
constexpr int kHideMaskBits = 32;
constexpr uint32_t kWireColor = 0xFFFF0000;
constexpr float kNormalMapHeight = 5;

/// The four skins that a subset draws with: slot 1 is its own, 2 to 4 are the extra layers.
struct SkinSlots {
    BMAP* maps[4] = {};
    bool lightmapped = false;
    bool turbulent = false;  ///< Its texture is stirred, but not the smaller images of it.
};

/// What the drawing of a mesh took from its entity's model before any script could run.
struct HeldMesh {
    const ModelRecord* entity_model;  ///< The entity's model when its drawing began.
    ModelRecord* model;               ///< The record drawn: that model, a level of detail of it, or a level mesh.
    const MeshData* data;
    ID3DXMesh* mesh;
    int lod;
};

/// Whether all that the drawing holds is still there. A draw event may remove the entity, purge, reload, morph or
/// clone its model, or give it another mesh; the entity is then left out until the next frame, as a removed one is.
bool StillHeld(const DrawContext& object, const HeldMesh& held) {
    return object.Alive() && (!object.entity || object.entity->model == held.entity_model) &&
           Model_Mesh(held.model) == held.data && Mesh_Held(*held.model, held.lod) == held.mesh;
}

int LodOf(const ENTITY& entity) { return static_cast<int>((entity.eflags >> 16) & 3); }

/// The model to draw for the entity's level of detail, or null for nothing at all.
ModelRecord* ModelForLod(DrawContext& object) {
    ENTITY& entity = *object.entity;
    int lod = LodOf(entity);
    if (object.pass == EntityPass::kShadowVolumes && !entity.shadow_entity) {
        lod += std::max(Var_ToInt(ev::shadow_lod), 0);
    }
    if (lod < 1 || entity.decals) return object.model;
    if (lod >= 4) return nullptr;
    return object.model->lod_links[lod - 1];
}

/// Chooses the skins of a subset; false if the subset has none of its own and is not to be drawn.
bool SelectSkins(DrawContext& object, const MeshData& mesh, int subset, SkinSlots& slots) {
    const int count = static_cast<int>(mesh.skins.size());
    int k = std::min(subset == 0 ? Var_ToInt(object.entity->skin) - 1 : subset, count - 1);
    slots = {};
    if (k < 0) {
        slots.maps[0] = Bmap_Fallback();
        Mtl_SelectSkinMaterial(object.view, nullptr);
        Render_SetMaps(slots.maps[0]);
        return true;
    }
    BMAP* skin = mesh.skins[k];
    // A sprite that lends its frames to the entity, as ent_morphskin makes it, skins the first subset.
    const ModelRecord* lender = object.entity->attached_model;
    const std::span<BMAP*> frames =
        subset == 0 && lender && (lender->flags & kModelSprite) ? Model_SpriteFrames(lender) : std::span<BMAP*>{};
    if (!frames.empty()) {
        k = std::min(k, static_cast<int>(frames.size()) - 1);
        skin = frames[k];
    }
    // A skin that no triangle lies on is a texture layer, not a subset. One whose picture is missing has no bitmap to
    // carry that mark, and its triangles are drawn white.
    if (subset > 0 && !Mesh_IsSubsetSkin(mesh, k, skin)) return false;
    slots.maps[0] = skin ? skin : Bmap_Fallback();
    Mtl_SelectSkinMaterial(object.view, k < std::ssize(mesh.skin_materials) ? mesh.skin_materials[k] : nullptr);
    const int highest = mesh.highest_skin;
    if (count > highest + 1) {
        const int layers = mesh.layer_skin_count;
        for (int slot = 1; slot < 4; ++slot) {
            const int number = layers > slot ? subset + slot : highest + slot;
            if (number < count) slots.maps[slot] = mesh.skins[number];
        }
    } else if (count > 2) {
        int slot = 1;
        for (BMAP* extra : mesh.skins) {
            if (slot < 4 && extra && !(extra->flags & kBmapSubsetSkin)) slots.maps[slot++] = extra;
        }
    }
    Render_SetMaps(slots.maps[0], slots.maps[1], slots.maps[2], slots.maps[3]);
    return true;
}

/// Whether the material that draws a mesh reads tangents: `own`, or else the one that the skin has chosen.
bool WantsTangents(const MATERIAL* own) {
    const MATERIAL* material = own ? own : engine.render_material;
    return material && (material->flags & kMtlTangent);
}

bool SkinNeedsBlending(const BMAP* skin) {
    const auto* colors = reinterpret_cast<const DeviceMaterial*>(engine.render_d3dmaterial);
    return (skin && (skin->flags & kBmapAlpha)) || (colors && colors->ambient.a < kOpaque);
}

bool SplitsPasses(const ENTITY& entity) {
    const MATERIAL* material = entity.material;
    return (entity.eflags & EntState::kTwoPass) &&
           (!material || !(material->flags & (kMtlTranslucent | kMtlPassSolid)));
}

bool SubsetIsTranslucent(const ENTITY& entity, const BMAP* skin) {
    return (entity.flags & EntFlag::TRANSLUCENT) || (entity.material && (entity.material->flags & kMtlTranslucent)) ||
           (SkinNeedsBlending(skin) && !(entity.flags & EntFlag::OVERLAY));
}

/// Stage 0 draws the skin with the light, or the light alone for a subset without a skin.
void SetSkinStage(BMAP* skin, uint32_t flags) {
    IDirect3DBaseTexture9* texture =
        skin ? Bmap_GetTexture(skin, (flags & EntFlag::OVERLAY) ? kAlphaColorKey : kAlphaAsIs) : nullptr;
    D3D_SetTexture(0, texture);
    D3D_ResetUpperStages();
    if (!texture) {
        D3D_SetStage0Args(D3DTA_DIFFUSE, D3DTA_DIFFUSE);
        D3D_SetStageOps(0, D3DTOP_SELECTARG2, D3DTOP_SELECTARG2);
    }
}

/// A lightmap holds the light that stood still when the level was made, the sun's included. Of the ambient light the
/// device adds only the surface's own offset, so that at 128 the lightmap shows as it is, and the sun only as the
/// material's albedo asks; the dynamic lights add to the lightmap as the material's diffuse colour lets them.
void LightOverLightmap(const ENTITY& entity) {
    const int grey = std::clamp<int>(entity.lighting.floor_brightness, 0, 255);
    D3D_SetAmbient(static_cast<uint32_t>(grey) * 0x010101);
    DeviceMaterial colors = {{0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
    if (const auto* chosen = reinterpret_cast<const DeviceMaterial*>(engine.render_d3dmaterial)) {
        colors.diffuse = {chosen->diffuse.r, chosen->diffuse.g, chosen->diffuse.b, 1};
    }
    view_passes.surface_sun(engine.mtl ? engine.mtl->albedo : 0);
    D3D_SetMaterial(colors);
}

void DrawWithEffectOrFixed(DrawContext& object, ID3DXMesh* mesh, int subset) {
    if (engine.render_d3dxeffect && Effect_DrawSubset(object, mesh, subset)) return;
    D3D_CheckDraw(mesh->DrawSubset(subset));
}

/// The triangles of level meshes, terrains and the watched entity in red lines; once an entity, its hull box.
void DrawOverlay(const DrawContext& object, ID3DXMesh* mesh, int subset, bool first) {
    const uint32_t kind = object.model->flags;
    if ((kind & (kModelLevelMesh | kModelTerrain | kModelLevel)) || object.entity == engine.watched) {
        Debug_DrawWireframe(mesh, subset, kWireColor);
    }
    // A placed chunk of a terrain is drawn without the entity's transform, which its box needs.
    if (first && !(kind & (kModelLevelMesh | kModelPlaced))) Debug_DrawHullBox(object);
}

/// Draws one subset; false when its draw event has taken away what the drawing holds.
bool DrawSubset(DrawContext& object, const HeldMesh& held, int subset, const SkinSlots& slots, bool first) {
    ENTITY& entity = *object.entity;
    ID3DXMesh* const mesh = held.mesh;
    entity.eflags &= ~EntState::CLIPPED;
    if (first) {
        const MeshData& data = *object.model->mesh;
        const var faces = Var_FromInt(data.triangle_counts[std::min(LodOf(entity), data.highest_lod)]);
        var& count = (object.model->flags & kModelLevelMesh) ? ev::num_vismappolys : ev::num_visentpolys;
        count = Var_Add(count, faces);
        ev::num_vistriangles = Var_Add(ev::num_vistriangles, faces);
        view_passes.pick_mesh(object);
    }
    D3D_StateTerrain();
    if (slots.turbulent) D3D_SetMipFilter(0, ev::mip_shaded);
    Mesh_SetEntityStates(object, slots.maps[0], entity.flags);
    if (slots.lightmapped && !engine.render_d3dxeffect) LightOverLightmap(entity);
    D3D_SetCullMode(true);
    if (entity.flags2 & EntFlag2::SCENE) D3D_SetBlendMode(BlendMode::Unchanged, DepthMode::TestOnly);
    const bool shaded = engine.render_d3dxeffect && ev::d3d_shaderversion > 0;
    if (slots.lightmapped) {
        Stage_SetLightmap(slots.maps[1], slots.maps[0]);
    } else if ((object.model->flags & kModelTerrain) && slots.maps[0] && !shaded) {
        Stage_SetTerrainLayers(entity.lightmap, slots.maps[0], slots.maps[1]);
    }
    if (engine.mtl && (engine.mtl->flags & kMtlEnableRender)) {
        const bool drawn = Mtl_RunDrawEvent(&entity);
        if (!StillHeld(object, held)) return false;
        if (!drawn) return true;
    }
    DrawWithEffectOrFixed(object, mesh, subset);
    if (Debug_OverlayWanted(object)) DrawOverlay(object, mesh, subset, first);
    D3D_ResetDepthRange(entity.flags);
    return true;
}

/// Texture coordinates of a scrolling skin: U and V are in texels.
void ScrollTexture(const ENTITY& entity, const BMAP* skin) {
    if ((entity.u != 0 || entity.v != 0) && skin && !engine.render_d3dxeffect) {
        D3D_SetTextureTransform(skin, Var_ToFloat(entity.u), Var_ToFloat(entity.v));
    } else {
        D3D_SetTextureTransform(nullptr);
    }
}

/// The layer that a material with NORMALMAP or UVMAP reads as a normal or bump map is made one, once: the second
/// skin, or the third of a mesh whose second is its lightmap.
void ConvertReliefMap(const DrawContext& object) {
    const MATERIAL* material = engine.mtl;
    if (!material || !(material->flags & (kMtlNormalMap | kMtlUvMap))) return;
    const bool lightmapped = object.model && (object.model->flags & kModelLightmapped);
    BMAP* relief = Render_Maps()[lightmapped ? 2 : 1];
    if (!relief || (relief->flags & (kBmapNormalMap | kBmapBumpMap))) return;
    if (material->flags & kMtlNormalMap) {
        Bmap_Convert(relief, kConvertNormalMap, kNormalMapHeight);
    } else {
        Bmap_Convert(relief, kConvertBumpMap);
    }
}

float BlendFor(const DrawContext& object, const BMAP* skin, uint32_t flags) {
    const ENTITY& entity = *object.entity;
    const float view_alpha = object.view.alpha;
    if (flags & EntFlag::TRANSLUCENT) {
        D3D_SetStageOps(0, D3DTOP_MODULATE2X, D3DTOP_MODULATE);
        D3D_SetBlendForFlags(flags, object.view.alpha_byte);
        return std::min(std::clamp(Var_ToFloat(entity.alpha) / 100, 0.0f, 1.0f), view_alpha);
    }
    if (SkinNeedsBlending(skin) && !(flags & EntFlag::OVERLAY)) {
        D3D_SetStageOps(0, D3DTOP_MODULATE2X, D3DTOP_MODULATE);
        D3D_SetBlendForFlags(flags, object.view.alpha_byte);
        return view_alpha;
    }
    if (view_alpha < kOpaque) {
        D3D_SetStageOps(0, D3DTOP_MODULATE2X, D3DTOP_MODULATE);
        D3D_SetBlendMode(BlendMode::Translucent, DepthMode::TestAndWrite);
        return view_alpha;
    }
    D3D_SetStageOps(0, D3DTOP_MODULATE2X, D3DTOP_SELECTARG1);
    D3D_SetBlendMode(BlendMode::Opaque, DepthMode::TestAndWrite);
    return 1;
}

void ApplyMaterial(DrawContext& object, float alpha) {
    ENTITY& entity = *object.entity;
    const bool overridden =
        object.view.material_override && !(entity.material && (entity.material->flags & kMtlOverride));
    if (overridden) return;
    MATERIAL* material = entity.material ? entity.material : engine.mat_unlit;
    if (!material) return;
    engine.mtl = material;
    Mtl_Refresh(material);
    if (!engine.render_material) {
        engine.render_material = material;
        engine.render_d3dxeffect = material->effect;
    }
    DeviceMaterial colors = material->colors;
    if (const auto* chosen = reinterpret_cast<const DeviceMaterial*>(engine.render_d3dmaterial)) {
        colors = *chosen;
        colors.diffuse.a = std::min(alpha, chosen->ambient.a);
    } else {
        // The material's colours become the object's, which effects read as vecDiffuse and the others.
        material->colors.diffuse.a = alpha;
        colors = material->colors;
        engine.render_d3dmaterial = reinterpret_cast<_D3DMATERIAL9*>(&material->colors);
    }
    D3D_SetMaterial(colors);
}

}  // namespace

Mat4 Ent_WorldMatrix(ENTITY& entity) {
    if (entity.model && (entity.model->flags & kModelPlaced)) return Mat4_Identity();
    Ent_UpdateMatrix(entity);
    const Vec3 scale = Vec_SwapYZ(Vec_VarToFloat(entity.scale));
    const bool terrain = entity.model && (entity.model->flags & kModelTerrain);
    const Mat3 rotation = terrain ? Mat_Identity() : Mat_SwapYZ(entity.matrix);
    Mat4 world = Mat4_FromRotation(rotation, Vec_SwapYZ(entity.float_pos));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) world.m[row][column] *= scale[row];
    }
    return world;
}

float Mesh_SetEntityStates(DrawContext& object, BMAP* skin, uint32_t flags) {
    ENTITY& entity = *object.entity;
    D3D_SetAmbient(view_passes.light_color(object));
    D3D_SetFog((flags & (EntFlag::NOFOG | EntFlag::kOutsideWorld)) ? kNoFog : Fog_Select(entity.lighting.floor_fog));
    if (ev::d3d_shadowsonly != 0) skin = Bmap_Fallback();
    const float alpha = BlendFor(object, skin, flags);
    ApplyMaterial(object, alpha);
    ConvertReliefMap(object);
    D3D_SetFilter(!(entity.flags & EntFlag::NOFILTER));
    D3D_SetAlphaTest(flags & EntFlag::OVERLAY);
    if (entity.flags & EntFlag::ZNEAR) {
        const bool sprite = entity.model && (entity.model->flags & kModelSprite);
        D3D_SetDepthRangeMax(Var_ToFloat(sprite ? ev::d3d_near_sprites : ev::d3d_near_models));
    }
    ScrollTexture(entity, skin);
    SetSkinStage(skin, flags);
    return alpha;
}

void Stage_SetLightmap(BMAP* lightmap, BMAP* texture) {
    IDirect3DBaseTexture9* light = lightmap ? Bmap_GetTexture(lightmap) : nullptr;
    if (!light) return;
    D3D_SetTexture(0, light);
    D3D_SetTexCoordIndex(0, 1);
    D3D_SetStage0Args(D3DTA_TEXTURE, D3DTA_TEXTURE);
    D3D_SetStageOps(0, D3D_HasCap(kCapSignedAdd) ? D3DTOP_ADDSIGNED : D3DTOP_MODULATE2X, D3DTOP_SELECTARG1);
    D3D_SetTexture(1, texture ? Bmap_GetTexture(texture) : nullptr);
    D3D_SetTexCoordIndex(1, 0);
    D3D_SetStageOps(1, Render_ShowsLightOnly() ? D3DTOP_DISABLE : D3DTOP_MODULATE2X, D3DTOP_SELECTARG2);
    D3D_SetTextureAddress(1, AddressMode::Wrap);
}

void Stage_SetTerrainLayers(BMAP* lightmap, BMAP* skin, BMAP* detail) {
    const bool detailed = detail && ev::detail_size != 0;
    const uint32_t add = D3D_HasCap(kCapSignedAdd) ? D3DTOP_ADDSIGNED : D3DTOP_MODULATE2X;
    const auto put_detail = [&](int stage) {
        D3D_SetTexture(stage, Bmap_GetTexture(detail));
        D3D_SetTexCoordIndex(stage, 1);
        D3D_SetStageOps(stage, add, D3DTOP_SELECTARG2);
        D3D_SetTextureAddress(stage, AddressMode::Wrap);
    };
    IDirect3DBaseTexture9* light = lightmap ? Bmap_GetTexture(lightmap) : nullptr;
    if (light) {
        D3D_SetTexture(0, light);
        D3D_SetTexCoordIndex(0, 0);
        D3D_SetStage0Args(D3DTA_TEXTURE, D3DTA_TEXTURE);
        D3D_SetStageOps(0, add, D3DTOP_SELECTARG1);
        D3D_SetTexture(1, Bmap_GetTexture(skin));
        D3D_SetTexCoordIndex(1, 0);
        D3D_SetStageOps(1, Render_ShowsLightOnly() ? D3DTOP_DISABLE : D3DTOP_MODULATE2X, D3DTOP_SELECTARG2);
        D3D_SetTextureAddress(1, AddressMode::Wrap);
        if (detailed) put_detail(2);
    } else if (detailed) {
        put_detail(1);
    }
}

void Mesh_DrawEntity(DrawContext& object) {
    ModelRecord* model = ModelForLod(object);
    MeshData* data = Model_Mesh(model);
    if (!data || data->triangle_counts[0] == 0 || data->vertex_count == 0) return;
    ENTITY& entity = *object.entity;
    DrawContext part = object;
    part.model = model;
    SkinSlots first_slots;
    SelectSkins(part, *data, 0, first_slots);
    const int lod = std::min(model == object.model ? LodOf(entity) : 0, data->highest_lod);
    ID3DXMesh* mesh = Mesh_UpdateVertices(*model, &entity, lod, WantsTangents(entity.material)).mesh;
    if (!mesh) return;
    engine.render_mesh = mesh;
    Mat_SetWorld(Ent_WorldMatrix(entity));
    if (object.pass == EntityPass::kShadowVolumes) {
        D3D_StateShadowVolume();
        view_passes.shadow_volume(part);
        return;
    }
    view_passes.object_lights(part);
    const bool split = SplitsPasses(entity);
    const HeldMesh held{entity.model, model, data, mesh, lod};
    bool first = true;
    bool holds = part.Alive();
    for (int subset = 0; subset <= data->highest_skin && holds; ++subset) {
        SkinSlots slots;
        if (!SelectSkins(part, *data, subset, slots)) continue;
        if (subset < kHideMaskBits && subset > 0 && (entity.hidden_subsets >> subset & 1)) continue;
        if (split && (object.pass == EntityPass::kTranslucent) != SubsetIsTranslucent(entity, slots.maps[0])) continue;
        holds = DrawSubset(part, held, subset, slots, first);
        first = false;
    }
    const bool translucent_pass = object.pass == EntityPass::kTranslucent;
    if (holds && entity.decals && LodOf(entity) < 3 && (!(entity.eflags & EntState::kTwoPass) || translucent_pass)) {
        view_passes.decals(part);
    }
    Mat_SetWorld(Mat4_Identity());
}

void LevelMesh_Draw(DrawContext& object) {
    ModelRecord& model = *object.model;
    // Whatever walk drew the piece, the light pool meets only pieces drawn in this frame.
    model.render_stamp = object.view.stamp;
    MeshData* data = Model_Mesh(&model);
    if (!data || data->triangle_counts[0] == 0) return;
    ID3DXMesh* mesh = Mesh_UpdateVertices(model, nullptr, 0, false).mesh;
    if (!mesh) return;
    engine.render_mesh = mesh;
    ENTITY* level_entity = Level_State().entity;
    const bool level_itself = object.entity == level_entity;
    if (!level_itself) Mat_SetWorld(Ent_WorldMatrix(*object.entity));
    view_passes.object_lights(object);
    const HeldMesh held{object.entity->model, &model, data, mesh, 0};
    bool first = true;
    bool holds = object.Alive();
    for (int subset = 0; subset < std::ssize(data->subsets) && holds; ++subset) {
        const LevelSubset& surface = data->subsets[subset];
        if ((surface.flags & kSubsetFlag1) && object.view.Has(ViewFlag::NOFLAG1)) continue;
        if (surface.flags & kSubsetSky) {
            object.view.sky.seen = true;
            continue;
        }
        if ((surface.flags & (kSubsetFlat | kSubsetTurbulent)) == (kSubsetFlat | kSubsetTurbulent)) continue;
        if (!surface.texture) continue;
        if ((surface.flags & kSubsetTurbulent) && D3D_HasDevice()) Level_StirTurbulence(*surface.texture);
        SkinSlots slots;
        slots.maps[0] = surface.texture;
        slots.turbulent = surface.flags & kSubsetTurbulent;
        const bool unlit = surface.flags & (kSubsetFlat | kSubsetTurbulent);
        slots.lightmapped = !unlit && surface.lightmap;
        slots.maps[1] = unlit ? surface.normal_map : surface.lightmap;
        slots.maps[2] = unlit ? nullptr : surface.normal_map;
        if (level_itself) {
            object.entity->lighting.floor_brightness = static_cast<int16_t>(surface.ambient + kLevelSkyAmbientBase);
            object.entity->lighting.floor_fog = surface.fog;
        }
        Mtl_SelectSkinMaterial(object.view, surface.material);
        MATERIAL* own = object.entity->material;
        if (level_itself) object.entity->material = surface.material;
        Render_SetMaps(slots.maps[0], slots.maps[1], slots.maps[2]);
        if (WantsTangents(nullptr)) Mesh_UpdateVertices(model, nullptr, 0, true);
        holds = DrawSubset(object, held, subset, slots, first);
        if (level_itself) object.entity->material = own;
        first = false;
    }
    if (holds && data->decals) view_passes.decals(object);
    if (!level_itself) Mat_SetWorld(Mat4_Identity());
}

}  // namespace tesmar

// The handles of the engine's constants were looked up when the effect was compiled, and a null one is a name that
// the effect does not declare, so each constant costs nothing unless a shader wants it. Skills and the material matrix
// reach shaders as the raw words that scripts wrote.
#include "render/entity/effect_pass.h"

#include <d3dx9.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/diag/errors.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/d3d_error.h"
#include "gfx/draw/frame.h"
#include "gfx/material/material.h"
#include "gfx/state/render_state.h"
#include "render/frame/view_passes.h"
#include "world/entity/entity.h"
#include "world/model/mesh_data.h"
#include "world/model/model_record.h"

namespace tesmar {
namespace {

constexpr int kMaxMapWarnings = 3;
// Any one of these flags makes CheckMaps look for a normal map; kMtlRequireHeight also asks that
// the map have an alpha channel.
constexpr uint32_t kMapFlags = kMtlRequireNormal | kMtlRequireHeight | kMtlUvMap | kMtlNormalMap | kMtlTangent;

struct EffectState {
    // Shared by all materials and never set back here, so a single material drawn three times
    // without its map uses up the reports for the others.
    int map_warnings = 0;
};
EffectState effects;

using Vec4 = D3DXVECTOR4;

// Swaps y and z to pass from the engine's axes to Direct3D's: (1, 2, 3) with w 1 becomes (1, 3, 2,
// 1). Positions and directions that a shader combines must all take this way, or their axes
// disagree.
Vec4 Point4(Vec3 engine_axes, float w) {
    const Vec3 d3d = Vec_SwapYZ(engine_axes);
    return {d3d.x, d3d.y, d3d.z, w};
}

Vec4 Color4(const ColorValue& c) { return {c.r, c.g, c.b, c.a}; }

// Copies bits and converts nothing, so a word of 0x3F800000 arrives as 1.0. Four words in a row
// are read, and the caller must point at that many.
Vec4 RawWords(const var* words) {
    float f[4];
    std::memcpy(f, words, sizeof f);
    return {f[0], f[1], f[2], f[3]};
}

// Holds only while Mat4 has the layout of D3DXMATRIX, sixteen floats in the same order.
const D3DXMATRIX* AsD3D(const Mat4& m) { return reinterpret_cast<const D3DXMATRIX*>(&m); }

// A constant is named by a pointer to its member in EffectConstants, and its handle is tested
// before each call, so callers can offer a value without asking first. The handles are held by
// reference, so an object of this class must not outlive the material that owns them.
class Constants {
public:
    Constants(ID3DXEffect* effect, const EffectConstants& handles) : effect_(effect), handles_(handles) {}

    void Matrix(EffectHandle EffectConstants::*name, const Mat4* m) const {
        if (handles_.*name && m) effect_->SetMatrix(handles_.*name, AsD3D(*m));
    }
    void Vector(EffectHandle EffectConstants::*name, const Vec4& v) const {
        if (handles_.*name) effect_->SetVector(handles_.*name, &v);
    }
    void Float(EffectHandle EffectConstants::*name, float f) const {
        if (handles_.*name) effect_->SetFloat(handles_.*name, f);
    }
    void Int(EffectHandle EffectConstants::*name, int32_t i) const {
        if (handles_.*name) effect_->SetInt(handles_.*name, i);
    }
    // A null bitmap does not clear the constant: a D3DX effect keeps its parameters between draws,
    // so the texture set earlier stays.
    void Texture(EffectHandle EffectConstants::*name, BMAP* bitmap) const {
        if (handles_.*name && bitmap) effect_->SetTexture(handles_.*name, Bmap_GetTexture(bitmap));
    }
    // Lets a caller skip the work of computing a value, not just the setting of it.
    bool Declares(EffectHandle EffectConstants::*name) const { return handles_.*name != nullptr; }

private:
    ID3DXEffect* effect_;
    const EffectConstants& handles_;
};

/// The effect is kept off the object: the view forbids shaders, the device has none, or the level of detail is too far.
bool Refuses(const DrawContext& object, const MATERIAL& material, int lod) {
    if (object.view.Has(ViewFlag::NOSHADER) || ev::d3d_shaderversion < 0) return true;
    // Shader version 0 still admits effects of materials without the kMtlUsesShaders flag; a
    // negative version has already refused them all.
    if (ev::d3d_shaderversion == 0 && (material.flags & kMtlUsesShaders)) return true;
    // With effect_lod at 2, an entity at level 1 gives 3 and keeps its effect, while one at level
    // 2 gives 4 and loses it.
    return Var_ToInt(ev::effect_lod) + lod >= 4;
}

bool UsesLightmap(const DrawContext& object) {
    return (object.model && (object.model->flags & kModelLightmapped)) || (object.entity && object.entity->lightmap);
}

// Must run before CheckMaps, which reads the same slots of Render_Maps after the material's skins
// have filled the gaps.
void SetSkins(const Constants& c, MATERIAL& material, BMAP* skin1, BMAP* skin2) {
    const std::span<BMAP*, 4> slots = Render_Maps();
    static constexpr EffectHandle EffectConstants::*kMaterialSkinConstants[] = {
        &EffectConstants::mtlSkin1, &EffectConstants::mtlSkin2, &EffectConstants::mtlSkin3, &EffectConstants::mtlSkin4};
    static constexpr EffectHandle EffectConstants::*kEntitySkinConstants[] = {
        &EffectConstants::entSkin1, &EffectConstants::entSkin2, &EffectConstants::entSkin3, &EffectConstants::entSkin4};
    for (int i = 0; i < kMaterialSkins; ++i) {
        if (!material.skin[i]) continue;
        c.Texture(kMaterialSkinConstants[i], material.skin[i]);
        // Only an empty slot is filled, so a map that the object brings itself wins over the
        // material's skin of the same number.
        if (!slots[i]) slots[i] = material.skin[i];
    }
    // Skins given by the caller replace the slots as the source of entSkin1 and entSkin2; entSkin3
    // and entSkin4 are then left as the effect last had them.
    if (skin1 || skin2) {
        c.Texture(&EffectConstants::entSkin1, skin1);
        c.Texture(&EffectConstants::entSkin2, skin2);
        return;
    }
    for (int i = 0; i < kMaterialSkins; ++i) c.Texture(kEntitySkinConstants[i], slots[i]);
}

/// Error 1552, at most three times a run, for a material that needs a normal map that the object lacks.
void CheckMaps(const DrawContext& object, const MATERIAL& material) {
    if (ev::warn_level < kVarOne || !(material.flags & kMapFlags) || effects.map_warnings >= kMaxMapWarnings) return;
    const std::span<BMAP*, 4> slots = Render_Maps();
    // The normal map is expected in slot 1, but in slot 2 for a lightmapped model. A lightmap on
    // the entity alone does not shift it.
    const BMAP* normal = slots[object.model && (object.model->flags & kModelLightmapped) ? 2 : 1];
    const bool missing = !normal || normal == Bmap_Fallback();
    // The height is looked for in the alpha channel of the normal map, so a map without alpha
    // counts as lacking it.
    const bool no_height = normal && (material.flags & kMtlRequireHeight) && !(normal->flags & kBmapAlpha);
    if (!missing && !no_height) return;
    ++effects.map_warnings;
    const BMAP* skin = slots[0];
    Err_Raise(kErrNormalMapMissing, skin && skin->name ? skin->name : "");
}

void SetViewConstants(const Constants& c, const DrawContext& object, const MATERIAL& material) {
    const ViewState& view = object.view;
    for (int i = 0; i < 8; ++i) {
        static constexpr EffectHandle EffectConstants::*kSkills[] = {
            &EffectConstants::mtlSkill1, &EffectConstants::mtlSkill2, &EffectConstants::mtlSkill3,
            &EffectConstants::mtlSkill4, &EffectConstants::mtlSkill5, &EffectConstants::mtlSkill6,
            &EffectConstants::mtlSkill7, &EffectConstants::mtlSkill8};
        // The same eight skills go out as integers here and as float bits in the vectors below;
        // which reading is right depends on what the script stored.
        c.Int(kSkills[i], material.skill[i]);
    }
    static constexpr EffectHandle EffectConstants::*kSkillVectors[] = {
        &EffectConstants::vecSkill1, &EffectConstants::vecSkill5, &EffectConstants::vecSkill9,
        &EffectConstants::vecSkill13, &EffectConstants::vecSkill17};
    // Each vector takes four skills, so i = 4 starts at skill[16] and fills vecSkill17; the
    // material needs at least 20 skills.
    for (int i = 0; i < 5; ++i) c.Vector(kSkillVectors[i], RawWords(&material.skill[4 * i]));
    Mat4 material_matrix;
    std::memcpy(&material_matrix, material.matrix, sizeof material_matrix);
    c.Matrix(&EffectConstants::matMtl, &material_matrix);
    c.Matrix(&EffectConstants::matEffect, engine.matEffect);
    c.Matrix(&EffectConstants::matView, engine.matView);
    c.Matrix(&EffectConstants::matProj, engine.matProj);
    c.Matrix(&EffectConstants::matViewProj, engine.matViewProj);
    c.Matrix(&EffectConstants::matViewInv, engine.matViewInv);

    const Camera& camera = view.camera;
    const float width = static_cast<float>(camera.rect.Width()), height = static_cast<float>(camera.rect.Height());
    // The last two parts are the size of a pixel as a fraction of the view: 800 by 600 gives
    // 0.00125 and about 0.00167. An empty side gives 1 instead of a division by zero.
    c.Vector(&EffectConstants::vecViewPort, {width, height, width > 0 ? 1 / width : 1, height > 0 ? 1 / height : 1});
    c.Vector(&EffectConstants::vecViewPos, Point4(camera.position, 1));
    c.Vector(&EffectConstants::vecViewDir, Point4(camera.axes[0], 1));
    c.Vector(&EffectConstants::vecPortal, Point4(Vec_VarToFloat(view.view->portal_pos), 1));
    c.Vector(&EffectConstants::vecPNormal, Point4(Vec_VarToFloat(view.view->portal_normal), 1));
    // Without a device material these five constants keep the values of an earlier draw.
    if (const auto* colors = reinterpret_cast<const DeviceMaterial*>(engine.render_d3dmaterial)) {
        c.Vector(&EffectConstants::vecAmbient, Color4(colors->ambient));
        c.Vector(&EffectConstants::vecDiffuse, Color4(colors->diffuse));
        c.Vector(&EffectConstants::vecEmissive, Color4(colors->emissive));
        c.Vector(&EffectConstants::vecSpecular, Color4(colors->specular));
        c.Float(&EffectConstants::fPower, colors->power);
    }
    // The cycle follows the material in engine.mtl when there is one, which need not be the
    // material being drawn.
    const MATERIAL* current = engine.mtl ? engine.mtl : &material;
    c.Vector(&EffectConstants::vecCycle,
             {current->cycle_vector[0], current->cycle_vector[1], current->cycle_vector[2], current->cycle_vector[3]});
    const ViewVectors& vectors = View_Vectors();
    c.Vector(&EffectConstants::vecTime, {vectors.time[0], vectors.time[1], vectors.time[2], vectors.time[3]});
    c.Vector(&EffectConstants::vecFog, {vectors.fog[0], vectors.fog[1], vectors.fog[2], vectors.fog[3]});
    // A negative value means no fog and gives a vector of zeros. Otherwise the colour is 0xRRGGBB
    // with w 1, so 0x8040FF becomes about (0.5, 0.25, 1, 1), and a shader can tell the two cases
    // apart by w.
    if (const int32_t fog = D3D_Fog(); fog >= 0) {
        c.Vector(&EffectConstants::vecFogColor,
                 {static_cast<float>(fog >> 16 & 0xFF) / 255, static_cast<float>(fog >> 8 & 0xFF) / 255,
                  static_cast<float>(fog & 0xFF) / 255, 1});
    } else {
        c.Vector(&EffectConstants::vecFogColor, {0, 0, 0, 0});
    }
    c.Float(&EffectConstants::fLayer, Var_ToFloat(view.view->layer));
}

void SetObjectConstants(const Constants& c, const DrawContext& object) {
    const ENTITY* entity = object.entity;
    // Alpha is a percentage and counts only with the TRANSLUCENT flag: 40 gives 0.4 with it and 1
    // without.
    const float alpha = entity && (entity->flags & EntFlag::TRANSLUCENT) ? Var_ToFloat(entity->alpha) / 100 : 1;
    const Mat4& world = *engine.matWorld;
    c.Matrix(&EffectConstants::matWorld, &world);
    c.Matrix(&EffectConstants::matTexture, engine.matTexture);
    if (c.Declares(&EffectConstants::matWorldInv)) {
        // The inverse is computed only for an effect that declares it. A world matrix that cannot
        // be inverted, such as one scaled to zero, gives the identity.
        const Mat4 inverse = Mat4_Inverse(world).value_or(Mat4_Identity());
        c.Matrix(&EffectConstants::matWorldInv, &inverse);
    }
    if (c.Declares(&EffectConstants::matWorldView) || c.Declares(&EffectConstants::matWorldViewProj)) {
        // The order is world, view, projection, as Direct3D's row vectors need; swapping the
        // factors would give a different transform.
        const Mat4 world_view = Mat4_Multiply(world, *engine.matView);
        const Mat4 world_view_proj = Mat4_Multiply(world_view, *engine.matProj);
        c.Matrix(&EffectConstants::matWorldView, &world_view);
        c.Matrix(&EffectConstants::matWorldViewProj, &world_view_proj);
    }
    const uint32_t light = D3D_Ambient();
    c.Vector(&EffectConstants::vecLight,
             {static_cast<float>(light >> 16 & 0xFF) / 255, static_cast<float>(light >> 8 & 0xFF) / 255,
              static_cast<float>(light & 0xFF) / 255, alpha});
    // Drawing without an entity stops here: vecLight already has its w of 1, and the constants
    // below keep their earlier values.
    if (!entity) return;
    c.Vector(&EffectConstants::vecColor, {Var_ToFloat(entity->color.red) / 255, Var_ToFloat(entity->color.green) / 255,
                                          Var_ToFloat(entity->color.blue) / 255, alpha});
    c.Float(&EffectConstants::fAlpha, alpha);
    c.Float(&EffectConstants::fAlbedo, Var_ToFloat(entity->albedo) / 100);
    c.Float(&EffectConstants::fAmbient, Var_ToFloat(entity->ambient) / 100);
    // Skills are counted from 1 in the constants and from 0 in the array, so entSkill41 is
    // skill[40]. The two vectors below cover skill[40] to skill[47].
    c.Int(&EffectConstants::entSkill41, entity->skill[40]);
    c.Int(&EffectConstants::entSkill42, entity->skill[41]);
    c.Int(&EffectConstants::entSkill43, entity->skill[42]);
    c.Int(&EffectConstants::entSkill44, entity->skill[43]);
    c.Vector(&EffectConstants::vecSkill41, RawWords(&entity->skill[40]));
    c.Vector(&EffectConstants::vecSkill45, RawWords(&entity->skill[44]));
}

// These eight have no stored handles, so each is looked up by name on every call. Testing the
// pointer first spares the lookup for a matrix that no script has set.
void SetEffectMatrices(ID3DXEffect* effect) {
    MATERIAL* const* pointers[] = {&engine.mat_effect1, &engine.mat_effect2, &engine.mat_effect3, &engine.mat_effect4,
                                   &engine.mat_effect5, &engine.mat_effect6, &engine.mat_effect7, &engine.mat_effect8};
    for (int i = 0; i < 8; ++i) {
        // These engine words hold matrices that scripts point them at, whatever their declared type.
        const auto* matrix = reinterpret_cast<const D3DXMATRIX*>(*pointers[i]);
        if (!matrix) continue;
        const std::string name = "matEffect" + std::to_string(i + 1);
        if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, name.c_str())) effect->SetMatrix(handle, matrix);
    }
}

}  // namespace

bool Effect_SetConstants(const DrawContext& object, BMAP* skin1, BMAP* skin2) {
    MATERIAL* material = engine.render_material;
    ID3DXEffect* effect = engine.render_d3dxeffect;
    if (!material || !effect) return false;
    // The level is in bits 16 and 17 of eflags, so 0x20000 gives 2. It can only be 0 to 3, which
    // keeps the technique index below in range.
    const int lod = object.entity ? static_cast<int>((object.entity->eflags >> 16) & 3) : 0;
    if (Refuses(object, *material, lod)) return false;
    // Each level has its own technique, and no other level stands in for a null one: the effect is
    // refused before any constant is set.
    const EffectHandle technique = (UsesLightmap(object) ? material->lightmap_techniques : material->techniques)[lod];
    if (!technique || FAILED(effect->SetTechnique(technique))) return false;
    D3D_TexCoordIndex01();

    const Constants c(effect, material->constants);
    SetSkins(c, *material, skin1, skin2);
    CheckMaps(object, *material);
    // Tested right after the step that can raise an error, so that no more constants are set once
    // the engine is stopping.
    if (Engine_Aborting()) return false;
    c.Texture(&EffectConstants::TargetMap, engine.render_target);
    c.Texture(&EffectConstants::StencilMap, engine.render_stencil);
    if (object.entity && object.entity->lightmap) c.Texture(&EffectConstants::LightMap, object.entity->lightmap);
    SetViewConstants(c, object, *material);
    SetEffectMatrices(effect);
    view_passes.effect_lights(object, effect, material->constants);
    SetObjectConstants(c, object);
    return true;
}

unsigned Effect_Begin() {
    UINT passes = 0;
    ID3DXEffect* effect = engine.render_d3dxeffect;
    // A flag of 0 has D3DX save the device state here and restore it at End. A count of 0 makes
    // the caller's loop over the passes draw nothing.
    if (!effect || FAILED(effect->Begin(&passes, 0))) return 0;
    return passes;
}

// Does not test the effect, so it may follow only an Effect_Begin that returned more than `pass`.
void Effect_BeginPass(unsigned pass) { engine.render_d3dxeffect->BeginPass(pass); }

void Effect_EndPass() { engine.render_d3dxeffect->EndPass(); }

void Effect_End() {
    engine.render_d3dxeffect->End();
    D3D_SetFVF(0);
}

// Call it before Effect_BeginPass: D3DX takes up a parameter changed inside a pass only after
// CommitChanges, which is not called here.
void Effect_SetRepetition(unsigned number) {
    const MATERIAL* material = engine.render_material;
    if (material && material->repeat_constant) {
        engine.render_d3dxeffect->SetInt(material->repeat_constant, static_cast<INT>(number));
    }
}

namespace {

/// One drawing of a pass that repeats over the skins: `entSkin`N to `entSkin4` take the skins from `base` on.
void SetRepeatedSkins(const MATERIAL& material, std::span<BMAP* const> skins, int first, int base) {
    static constexpr EffectHandle EffectConstants::*kEntitySkinConstants[] = {
        &EffectConstants::entSkin1, &EffectConstants::entSkin2, &EffectConstants::entSkin3, &EffectConstants::entSkin4};
    const Constants c(engine.render_d3dxeffect, material.constants);
    for (int number = first; number <= kMaterialSkins; ++number) {
        // With `first` 2 and `base` 3, entSkin2 to entSkin4 take skins[4] to skins[6]. Constants
        // below `first` are not touched, and one whose index is past the end keeps the skin of the
        // group before.
        const int skin = base + number - 1;
        if (skin < std::ssize(skins)) c.Texture(kEntitySkinConstants[number - 1], skins[skin]);
    }
}

}  // namespace

bool Effect_DrawSubset(DrawContext& object, ID3DXMesh* mesh, int subset) {
    if (!Effect_SetConstants(object)) return false;
    // Cannot be null here, since Effect_SetConstants returns false without a material.
    const MATERIAL& material = *engine.render_material;
    const MeshData* data = Model_Mesh(object.model);
    const std::span<BMAP* const> skins = data ? data->skins : std::span<BMAP* const>{};
    // A start of 0 counts as 1, which keeps the skin index from falling below 0. A step of 0 means
    // no repetition.
    const int first = std::max<int>(material.repeat[0], 1), step = material.repeat[1];
    const auto draw = [&](unsigned pass) {
        Effect_BeginPass(pass);
        D3D_CheckDraw(mesh->DrawSubset(std::max(subset, 0)));
        Effect_EndPass();
    };
    const unsigned passes = Effect_Begin();
    for (unsigned pass = 0; pass < passes; ++pass) {
        if (step == 0) {
            // Without skin groups the number that the shader sees is that of the pass.
            Effect_SetRepetition(pass);
            draw(pass);
            continue;
        }
        // The first pass runs again for each group of skins; a later one once, with the first group.
        unsigned repetition = 0;
        for (int base = 0;; base += step) {
            SetRepeatedSkins(material, skins, first, base);
            Effect_SetRepetition(repetition++);
            draw(pass);
            // Tested after drawing, so even a mesh without skins is drawn once. With 7 skins,
            // `first` 2 and step 3, base 0 gives 4 and goes on, and base 3 gives 7 and stops: two
            // drawings, with skins[1] to [3] and then [4] to [6].
            if (pass > 0 || base + step + first - 1 >= std::ssize(skins)) break;
        }
    }
    Effect_End();
    return true;
}

}  // namespace tesmar

// Attaches models to entities, and makes and releases their device objects ahead of time.
#include "world/entity/appearance.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "core/diag/errors.h"
#include "core/objects/engine_block.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/device.h"
#include "gfx/material/material.h"
#include "world/level/level_record.h"
#include "world/model/bones.h"
#include "world/model/clones.h"
#include "world/model/mesh_buffers.h"
#include "world/model/model_table.h"
#include "world/region/region_tree.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

// Entities get their model through Ent_SetModel, which swaps everything that depends on it;
// Ent_Morph and Ent_Reload load a model and pass it on. Ent_Preload makes textures and meshes
// ahead of drawing, and Ent_Purge releases them. The picture functions choose between level
// textures, mesh skins and sprite frames by the kind of model. Here, entity.model is dereferenced
// without a check, so it must point to a record, if only the one of Model_Null.
int AlphaMode(const ENTITY& entity) { return entity.flags & EntFlag::OVERLAY ? kAlphaColorKey : kAlphaAsIs; }

void PreloadMesh(ENTITY& entity, const MeshData& mesh) {
    for (size_t i = 0; i < mesh.skins.size(); ++i)
        Bmap_GetTexture(mesh.skins[i], i == 0 ? AlphaMode(entity) : kAlphaAsIs);
    // Walks the chain of chunks up to the first part without a mesh; highest_lod is itself a valid
    // level, hence the inclusive bound.
    for (ModelRecord* part = entity.model; Model_Mesh(part); part = part->next_chunk) {
        for (int lod = 0; lod <= part->mesh->highest_lod; ++lod) Mesh_Get(*part, lod);
        Ent_PrepareMesh(entity, part);
    }
}

/// Picture `number`, from 1, or below 1 the one that `shown` names; either is held within the pictures.
BMAP* PickPicture(std::span<BMAP*> pictures, int number, var shown) {
    // Has to come first, because std::clamp needs an upper bound that is not below the lower one.
    if (pictures.empty()) return nullptr;
    return pictures[std::clamp<int>(number > 0 ? number : Var_ToInt(shown), 1, std::ssize(pictures)) - 1];
}

}  // namespace

uint32_t Ent_ModelLoadFlags() { return Engine_InMode(MODE_LEVEL) ? 0u : kLoadReportMissing; }

bool Ent_SetModel(ENTITY& entity, ModelRecord* model) {
    if (!model) {
        Err_Raise(kErrOpenModel, Str_View(entity.model_file));
        return !Engine_Aborting();
    }
    // Attaching the same model again keeps the bones and their pose.
    if (model == entity.model) return true;

    if (model->flags & kModelTranslucent) {
        entity.eflags |= EntState::kHasAlpha | (model->flags & kModelOpaque ? EntState::kTwoPass : 0);
    }
    // The region tree, the bones and the clone are let go while entity.model is still the old
    // model; the new bones are set up only after the switch.
    if (entity.model->flags & kModelChunk) Ent_LeaveRegionTree(entity);
    Ent_FreeBones(entity);
    Ent_FreeClone(entity);
    entity.model = model;
    entity.model_file = model->file_name;
    Ent_InitBones(entity);
    if (!entity.material) entity.material = Ent_DefaultMaterial(entity);
    return true;
}

bool Ent_Morph(ENTITY& entity, std::string_view file, MorphMode mode) {
    ModelRecord* model = file.empty() ? nullptr : Model_Load(file, kLoadReportMissing | kLoadTrustFolder);
    if (!model) return false;
    if (mode == MorphMode::kModel) return Ent_SetModel(entity, model);
    // Only the attached model changes, so bones, material and frames stay as they are.
    // Ent_GetSkinBmap prefers this model when it looks for pictures.
    entity.attached_model = model;
    entity.attached_file = model->file_name;
    return true;
}

bool Ent_Reload(ENTITY& entity) {
    // Comes before the reload, while the entity still points at the model whose device data is to
    // be released.
    Ent_Purge(entity);
    ModelRecord* model = Model_Reload(entity);
    return model && Ent_SetModel(entity, model);
}

void Ent_MarkGeometryModel(ENTITY& entity) {
    if (entity.model->flags & (kModelLevel | kModelTerrain | kModelLevelMesh)) entity.flags |= EntFlag::POLYGON;
}

MATERIAL* Ent_DefaultMaterial(const ENTITY& entity) {
    const ModelRecord& model = *entity.model;
    if (model.material) return model.material;
    // The order of the tests decides: an unlit sprite gets mat_unlit, a sprite with METAL still
    // gets mat_sprite, and a metal terrain gets mat_metal.
    if ((entity.flags & EntFlag::UNLIT) || &model == &Model_Null()) return engine.mat_unlit;
    if (model.flags & kModelSprite) return engine.mat_sprite;
    if (entity.flags & EntFlag::METAL) return engine.mat_metal;
    if (model.flags & kModelTerrain) return engine.mat_terrain;
    return model.flags & kModelMesh ? engine.mat_model : nullptr;
}

void Ent_Preload(ENTITY& entity) {
    if (!D3D_HasDevice()) return;
    if (!entity.material) entity.material = Ent_DefaultMaterial(entity);
    if (entity.material) Mtl_Refresh(entity.material);
    for (BMAP* frame : Model_SpriteFrames(entity.model)) Bmap_GetTexture(frame, AlphaMode(entity));
    if (const MeshData* mesh = Model_Mesh(entity.model)) PreloadMesh(entity, *mesh);
}

void Ent_KillDecals(ENTITY& entity) {
    // The pointer is cleared before the call, so a second call finds nothing to end.
    if (entity.decals) world_hooks.render.kill_particles(std::exchange(entity.decals, nullptr));
}

void Ent_Purge(ENTITY& entity) {
    Ent_KillDecals(entity);
    Model_ReleaseData(*entity.model, 0);
    Tex_Release(entity.lightmap);
}

BMAP* Ent_GetSkinBmap(ENTITY& entity, int number) {
    Ent_Preload(entity);
    const ModelRecord* model = entity.attached_model ? entity.attached_model : entity.model;
    if (const LevelRecord* level = Model_Level(model)) {
        // Level textures are not held within range as skins and frames are: number 0, or 9 of 8
        // textures, gives null.
        LevelTexture* texture =
            number >= 1 && number <= std::ssize(level->textures) ? level->textures[number - 1] : nullptr;
        return texture ? &texture->bitmap : nullptr;
    }
    if (const MeshData* mesh = Model_Mesh(model)) return PickPicture(mesh->skins, number, entity.skin);
    return PickPicture(Model_SpriteFrames(model), number, entity.frame);
}

int Ent_SpriteAlpha(ENTITY& entity, int frame, int alpha_mode) {
    const std::span<BMAP*> frames = Model_SpriteFrames(entity.model);
    if (frames.empty()) return 0;
    entity.eflags |= EntState::kHasAlpha;
    // A frame out of range is held at the nearest: 9 of 4 frames means the fourth, a negative one
    // the first. For 0 this index goes unused, since the loop takes all frames.
    const size_t chosen = std::clamp<int>(frame, 1, std::ssize(frames)) - 1;
    for (BMAP* bitmap : frame == 0 ? frames : frames.subspan(chosen, 1)) {
        // The alpha channel is computed only once the bitmap has a texture. Without a device the
        // loop does nothing, yet the entity is still marked as having alpha and the count is
        // returned.
        if (D3D_HasDevice() && Bmap_GetTexture(bitmap)) Bmap_MakeAlphaTexture(bitmap, alpha_mode);
    }
    return static_cast<int>(frames.size());
}

}  // namespace tesmar

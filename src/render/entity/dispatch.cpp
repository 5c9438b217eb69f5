// The kind of model chooses the routine: sprites are quads, map entities are drawn as levels of their own, and models,
// terrains and their chunks are meshes. Stencil shadows take three passes over the solid list: what casts no shadow,
// the shadow volumes, then the casters, which their own shadows do not darken.
#include "render/entity/dispatch.h"

#include <algorithm>

#include "core/objects/engine_vars.h"
#include "gfx/material/material.h"
#include "render/entity/draw_lists.h"
#include "render/entity/mesh_draw.h"
#include "render/entity/sprite_draw.h"
#include "render/frame/view_passes.h"
#include "render/level/level_draw.h"
#include "render/view/view_setup.h"
#include "world/entity/entity.h"
#include "world/level/level_record.h"
#include "world/model/mesh_data.h"
#include "world/terrain/terrain_chunks.h"

namespace tesmar {
namespace {

bool HiddenForGenius(const ENTITY& entity) { return entity.eflags & EntState::kHiddenGenius; }

/// The chunks of a terrain are placed in world units, so each is tested and drawn for itself.
void DrawChunks(DrawContext& object) {
    ENTITY& entity = *object.entity;
    bool decals = false;
    for (ModelRecord* chunk = object.model; chunk && object.Alive(); chunk = chunk->next_chunk) {
        Terrain_PlaceChunk(entity, *chunk);
        if (!Frustum_BoxVisible(object.view.frustum, chunk->box)) continue;
        const MeshData* mesh = Model_Mesh(chunk);
        if (mesh && mesh->highest_lod > 0 && !Chunk_IsVisible(object.view, entity, chunk->box)) continue;
        DrawContext part = object;
        part.model = chunk;
        part.position = {};
        Mesh_DrawEntity(part);
        chunk->render_stamp = object.view.stamp;
        decals |= mesh && mesh->decals;
    }
    if (!decals) return;
    for (ModelRecord* chunk = object.model; chunk && object.Alive(); chunk = chunk->next_chunk) {
        if (chunk->render_stamp != object.view.stamp || !Model_Mesh(chunk)->decals) continue;
        DrawContext part = object;
        part.model = chunk;
        view_passes.decals(part);
    }
}

/// A map entity is a level of its own, drawn whole in its own space.
void DrawMapEntity(DrawContext& object) {
    LevelRecord* level = Model_Level(object.model);
    if (!level) return;
    Mat_SetWorld(Ent_WorldMatrix(*object.entity));
    view_passes.object_lights(object);
    Level_DrawModel(object, *level);
    Mat_SetWorld(Mat4_Identity());
}

/// In the shadow-volume pass an entity may lend its shadow to another's model.
ModelRecord* ShadowModel(const ENTITY& entity) {
    const ENTITY* stand_in = entity.shadow_entity;
    if (!stand_in || !stand_in->model || !(stand_in->model->flags & ~kModelNotLoaded)) return entity.model;
    return (stand_in->model->flags & kModelMesh) ? stand_in->model : nullptr;
}

void DrawMesh(DrawContext& object) {
    ENTITY& entity = *object.entity;
    if (HiddenForGenius(entity)) return;
    if (object.pass == EntityPass::kShadowVolumes) {
        object.model = ShadowModel(entity);
        if (object.model) Mesh_DrawEntity(object);
        return;
    }
    if (entity.flags & EntFlag::INVISIBLE) return;
    if (object.pass == EntityPass::kTranslucent && !Ent_NeedsTranslucentPass(entity)) return;
    Mesh_DrawEntity(object);
}

bool TakesPart(const ENTITY& entity, EntityPass pass) {
    switch (pass) {
        case EntityPass::kShadowed: return !(entity.flags & EntFlag::CAST);
        case EntityPass::kShadowVolumes: return entity.eflags & EntState::kHasShadow;
        case EntityPass::kCasters: return entity.flags & EntFlag::CAST;
        default: return true;
    }
}

}  // namespace

bool Ent_IsTransparent(const ENTITY& entity) {
    return (entity.flags & (EntFlag::TRANSLUCENT | EntFlag::OVERLAY)) || (entity.eflags & EntState::kHasAlpha) ||
           (entity.material && (entity.material->flags & kMtlTranslucent));
}

void Ent_DrawInPass(DrawContext& object) {
    const uint32_t kind = object.model ? object.model->flags : 0;
    if (kind & kModelSprite) {
        if (object.pass != EntityPass::kShadowVolumes) Sprite_DrawEntity(object);
    } else if (kind & kModelLevel) {
        if (object.pass != EntityPass::kShadowVolumes) DrawMapEntity(object);
    } else if (kind & kModelChunk) {
        DrawChunks(object);
    } else if (kind & kModelHasMesh) {
        DrawMesh(object);
    }
}

void Ents_DrawPass(ViewState& view, EntityPass pass) {
    if (view.Has(ViewFlag::WIREFRAME) || ev::draw_entities == 0) return;
    const std::span<ENTITY* const> list = pass == EntityPass::kTranslucent ? Ents_TranslucentList() : Ents_SolidList();
    if (pass == EntityPass::kCasters &&
        std::ranges::none_of(list, [](const ENTITY* e) { return !Ent_IsRemoved(*e) && (e->flags & EntFlag::CAST); })) {
        return;
    }
    for (ENTITY* entity : list) {
        if (view.Interrupted()) return;
        if (Ent_IsRemoved(*entity) || !TakesPart(*entity, pass)) continue;
        DrawContext object = {view, entity, entity->model, entity->float_pos, pass};
        Ent_DrawInPass(object);
    }
}

}  // namespace tesmar

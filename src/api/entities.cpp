// Script functions that create and find entities, and change or describe their models.
#include "generated/api/entities.h"

#include "api/arguments.h"
#include "api/model_arguments.h"
#include "base/text.h"
#include "core/objects/engine_block.h"
#include "core/objects/strings.h"
#include "ui/layers/layer_entity.h"
#include "world/entity/appearance.h"
#include "world/entity/entity_pool.h"
#include "world/entity/lifecycle.h"
#include "world/level/level_record.h"
#include "world/model/clones.h"
#include "world/model/model_table.h"
#include "world/model/skins.h"
#include "world/model/vertex_access.h"

namespace tesmar::api {
namespace {

// Shared by the three create functions. A null position means the origin, while one that is
// neither null nor valid gives null without creating anything.
ENTITY* Create(std::string_view file, const VECTOR* position, void* action, EntityScope scope) {
    return ValidOrNull(position) ? Ent_CreateScript(file, position ? *position : VECTOR{}, action, scope) : nullptr;
}

// The entity is checked before the file name is read, and Ent_Morph runs only if it passes.
var Morph(ENTITY* entity, const void* file, MorphMode mode) {
    return Var_FromBool(IsEntityArg(entity) && Ent_Morph(*entity, Str_View(Str_Arg(file)), mode));
}

/// Does something to an entity that has no result.
template <class Work>
var Apply(ENTITY* entity, Work work) {
    if (!IsEntityArg(entity)) return 0;
    work(*entity);
    return kDone;
}

// ent_type returns these as numbers, from kNone as 0 to kSprite as 6, so scripts depend on the
// order.
enum class EntityType { kNone, kPolygons, kMeshes, kMeshesInTree, kTerrain, kModel, kSprite };

// A level record decides first: no meshes means polygons, and meshes are told apart by whether the
// level has nodes. Other models go by their flags, terrain before mesh, so a model with both
// counts as terrain.
EntityType TypeOf(const ModelRecord& model) {
    if (const LevelRecord* level = Model_Level(&model)) {
        if (level->meshes.empty()) return EntityType::kPolygons;
        return level->nodes.empty() ? EntityType::kMeshes : EntityType::kMeshesInTree;
    }
    if (model.flags & kModelTerrain) return EntityType::kTerrain;
    if (model.flags & kModelMesh) return EntityType::kModel;
    return model.flags & kModelSprite ? EntityType::kSprite : EntityType::kNone;
}

// The codes that a script passes to ent_status, so their values must not change. There is one
// triangle code for each detail level, starting at 4; with more than four levels they would run
// into kSkins, and MeshFigure tests the triangle range first.
enum Figure {
    kSourceVertices = 0,
    kVertices = 1,
    kCellColumns = 2,
    kCellRows = 3,
    kTriangles = 4,
    kLowestDetailTriangles = kTriangles + kMeshLevels - 1,
    kSkins = 8,
    kSubsets = 9,
    kLayers = 10,
    kFrames = 12,
    kBones = 14,
    kParts = 16,
    kDetailLevels = 20,
};

// Follows next_chunk from the model itself and stops at the first part without a mesh, adding up
// what count returns for each.
template <class Count>
int SumOverParts(const ModelRecord& model, Count count) {
    int sum = 0;
    for (const ModelRecord* part = &model; Model_Mesh(part); part = part->next_chunk) sum += count(*part->mesh);
    return sum;
}

// The caller must have checked that the model has a mesh, as it is dereferenced at once. Codes
// without a figure give 0.
int MeshFigure(const ModelRecord& model, int figure) {
    const MeshData& mesh = *model.mesh;
    const bool is_terrain = model.flags & kModelTerrain;
    if (figure >= kTriangles && figure <= kLowestDetailTriangles) {
        // Code 4 reads the count at index 0, code 5 the one at index 1, and so on.
        return SumOverParts(model, [&](const MeshData& part) { return part.triangle_counts[figure - kTriangles]; });
    }
    switch (figure) {
        case kSourceVertices:
            // Terrain takes its figures from the whole grid and not from the sum of its parts. A
            // grid of 33 by 17 has 561 source vertices and, one less per side, 32 by 16 cells.
            if (is_terrain) return mesh.whole_grid.columns * mesh.whole_grid.rows;
            return SumOverParts(model, [](const MeshData& part) { return part.source_vertex_count; });
        case kVertices: return SumOverParts(model, [](const MeshData& part) { return part.vertex_count; });
        case kCellColumns: return is_terrain ? mesh.whole_grid.columns - 1 : 0;
        case kCellRows: return is_terrain ? mesh.whole_grid.rows - 1 : 0;
        case kSkins: return std::ssize(mesh.skins);
        // The highest skin number counts from 0, so the number of subsets is one more.
        case kSubsets: return mesh.highest_skin + 1;
        case kLayers: return mesh.layer_skin_count;
        case kFrames: return std::ssize(mesh.frames);
        case kBones: return std::ssize(mesh.bones);
        case kParts: return SumOverParts(model, [](const MeshData&) { return 1; });
        case kDetailLevels: return mesh.highest_lod + 1;
        default: return 0;
    }
}

// A sprite counts as one quad, with four vertices and two triangles, and its frames are reported
// as its skins too.
int SpriteFigure(const ModelRecord& model, int figure) {
    if (figure == kSourceVertices || figure == kVertices) return 4;
    if (figure == kTriangles) return 2;
    return figure == kSkins || figure == kFrames ? model.frame_count : 0;
}

}  // namespace

ENTITY* ent_create(const void* file, VECTOR* position, void* action) {
    return Create(Str_View(Str_ArgOrNull(file)), position, action, EntityScope::kSession);
}

ENTITY* ent_createlocal(const void* file, VECTOR* position, void* action) {
    return Create(Str_View(Str_ArgOrNull(file)), position, action, EntityScope::kLocal);
}

ENTITY* ent_createterrain(BMAP* skin, VECTOR* position, VECTOR* size) {
    if (!size || !ValidPointers(size) || (skin && !ValidObject(skin, ObjectKind::kBmap))) return nullptr;
    // A grid needs two vertices along each side; fewer is a script's mistake, not a bad file.
    const int columns = Var_ToInt(size->x), rows = Var_ToInt(size->y);
    if (!ValidArguments(columns >= 2 && rows >= 2)) return nullptr;
    // Must come right before Create: it leaves the skin, grid and size for the model that is then
    // made under kFlatTerrainName.
    Model_SetTerrainSource(skin, columns, rows, Var_ToFloat(size->z));
    ENTITY* terrain = Create(kFlatTerrainName, position, nullptr, EntityScope::kSession);
    // A failed creation returns its null here. An entity whose model did not turn out to be
    // terrain is removed again, so the script gets terrain or nothing.
    if (!terrain || (terrain->model->flags & kModelTerrain)) return terrain;
    Ent_RemoveScript(*terrain);
    return nullptr;
}

// If Ent_Containing gives back the very same pointer, the entity is from the pool and its own
// state tells whether it is removed. For any other pointer the layer list is asked.
var ent_remove(ENTITY* entity) {
    // A removal clears the script's pointers to the entity, so a second removal through one of them meets nothing.
    if (!entity) return 0;
    // An entity removed before, whose record waits for the purge or is free, stays as it is.
    if (Ent_Containing(entity) == entity ? Ent_IsRemoved(*entity) : Layer_IsRemovedEntity(entity)) return 0;
    return Apply(entity, Ent_RemoveScript);
}

// The pool test stands before IsEntityArg so that a removed entity still in its pool record is
// accepted. Null is passed on to Ent_Next too.
ENTITY* ent_next(ENTITY* entity) {
    // A loop may remove an entity and then ask for the next.
    return !entity || Ent_Containing(entity) == entity || IsEntityArg(entity) ? Ent_Next(entity) : nullptr;
}

ENTITY* ent_for_name(const void* name) {
    const char* text = Str_Arg(name);
    return text ? Ent_ForName(text) : nullptr;
}

ENTITY* ent_for_file(const void* file) { return Ent_ForFile(Str_View(Str_Arg(file))); }

var ent_morph(ENTITY* entity, const void* file) { return Morph(entity, file, MorphMode::kModel); }

var ent_morphskin(ENTITY* entity, const void* file) { return Morph(entity, file, MorphMode::kSkin); }

var ent_preload(ENTITY* entity) { return Apply(entity, Ent_Preload); }

var ent_purge(ENTITY* entity) { return Apply(entity, Ent_Purge); }

var ent_reload(ENTITY* entity) { return Var_FromBool(IsEntityArg(entity) && Ent_Reload(*entity)); }

var ent_clone(ENTITY* entity) { return Var_FromBool(IsEntityArg(entity) && Ent_CloneMesh(*entity)); }

// Uses Ent_CloneModel, where ent_clone uses Ent_CloneMesh.
var ent_cloneskin(ENTITY* entity) { return Var_FromBool(IsEntityArg(entity) && Ent_CloneModel(*entity)); }

BMAP* ent_getskin(ENTITY* entity, var skin) {
    return IsEntityArg(entity) ? Ent_GetSkin(*entity, IndexArg(skin)) : nullptr;
}

// A null bitmap is allowed and goes on to Ent_SetSkin.
BMAP* ent_setskin(ENTITY* entity, BMAP* bitmap, var skin) {
    if (!IsEntityArg(entity) || (bitmap && !ValidObject(bitmap, ObjectKind::kBmap))) return nullptr;
    return Ent_SetSkin(*entity, bitmap, IndexArg(skin));
}

// Has no entity argument and works on engine.me, giving 0 if that is not a valid entity.
var ENT_ALPHASET(var frame, var strength) {
    return IsEntityArg(engine.me) ? Var_FromInt(Ent_SpriteAlpha(*engine.me, Var_ToInt(frame), Var_ToInt(strength))) : 0;
}

var ent_type(ENTITY* entity) {
    entity = EntityOrLevel(entity);
    return entity ? Var_FromInt(static_cast<int>(TypeOf(*entity->model))) : 0;
}

// The first source that fits answers: the mesh, then the sprite, then the level.
var ent_status(ENTITY* entity, var what) {
    entity = EntityOrLevel(entity);
    if (!entity) return 0;
    const ModelRecord& model = *entity->model;
    const int figure = Var_ToInt(what);
    if (Model_Mesh(&model)) return Var_FromInt(MeshFigure(model, figure));
    if (model.flags & kModelSprite) return Var_FromInt(SpriteFigure(model, figure));
    // A level answers only kParts: with 12 meshes it gives 12 for code 16 and 0 for the others.
    return figure == kParts && (model.flags & kModelLevel) ? Var_FromInt(std::ssize(model.level->meshes)) : 0;
}

var ent_vertices(ENTITY* entity) { return IsEntityArg(entity) ? Var_FromInt(Ent_VertexCount(*entity)) : 0; }

var ent_frames(ENTITY* entity) { return IsEntityArg(entity) ? Var_FromInt(Ent_FrameCount(*entity)) : 0; }

var ent_skins(ENTITY* entity) { return IsEntityArg(entity) ? Var_FromInt(Ent_SkinCount(*entity)) : 0; }

}  // namespace tesmar::api

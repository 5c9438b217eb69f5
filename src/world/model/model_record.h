// The model record: one entry of the model table, shared by every entity that shows the same file.
//
// The flag word says what kind of data hangs on the record. A terrain that was cut into chunks, and the meshes of a
// level, are chains of records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/vec.h"
#include "world/region/region_link.h"

namespace tesmar {

struct BMAP;
struct ENTITY;
struct LevelRecord;
struct MATERIAL;
struct MeshData;

enum ModelFlag : uint32_t {
    kModelNotLoaded = 0x1,
    kModelPermanent = 0x2,  ///< Added before the first level; survives level changes.
    kModelPlaced = 0x8,     ///< A terrain chunk whose vertices and box are in world coordinates.
    kModelLevel = 0x10,
    kModelMesh = 0x20,  ///< Imported from a model file. The meshes of a level have this bit too.
    kModelSprite = 0x40,
    kModelTerrain = 0x80,
    kModelMainLevel = 0x100,
    kModelLevelMesh = 0x200,
    kModelChunk = 0x400,           ///< Part of a chunked terrain; never found by name.
    kModelOwnLights = 0x800,       ///< Lit by the light list in its mesh data, not by its entity's.
    kModelLightmapped = 0x1000,    ///< Has a second set of texture coordinates.
    kModelVerticesDirty = 0x4000,  ///< Set it after changing a frame: the device meshes are then filled again.
    kModelTranslucent = 0x100000,  ///< A skin, or the sprite image, is translucent.
    kModelOpaque = 0x200000,       ///< A skin is opaque.
    kModelReloaded = 0x800000,     ///< Its data comes later than the record, so it is kept out of the arena.
    kModelLocked = 0x10000000,     ///< A script holds its buffers, until Mesh_Commit.
    kModelEdited = 0x20000000,     ///< A script changed vertices; Mesh_Commit is due.
    kModelOwnFrames = 0x40000000,  ///< A clone with frames and meshes of its own.
    kModelClone = 0x80000000,      ///< An entity's private copy of a record.

    /// The kinds whose data is a MeshData.
    kModelHasMesh = kModelMesh | kModelTerrain | kModelLevelMesh,
};

/// The sides of a terrain chunk. Rows run towards lower y.
enum ChunkSide { kChunkPlusX, kChunkMinusY, kChunkMinusX, kChunkPlusY };

/// The pictures of a sprite: at least one, all of one size.
struct SpriteData {
    std::span<BMAP*> frames;
};

struct ModelRecord {
    uint32_t flags;
    char file_name[32];         ///< Upper case, without a folder.
    ModelRecord* lod_links[3];  ///< The models of detail levels 1 to 3; null where nothing is to be drawn.
    union {
        ModelRecord* neighbours[4];  ///< Of a terrain chunk, by ChunkSide; null at the terrain's edge.
        LevelRecord* block_level;    ///< Of a level mesh: the level that it belongs to.
    };
    int32_t frame_count;      ///< What scripts count: the bind pose of a model with bones is not among them.
    ModelRecord* next_chunk;  ///< The next chunk of a terrain, or the next mesh of a level.
    Box box;                  ///< Model units; world units once a chunk is placed.
    MATERIAL* material;       ///< The material named after the file, if automatic materials are on.
    union {
        MeshData* mesh;
        SpriteData* sprite;
        LevelRecord* level;
    };
    RegionLink link;        ///< Chunks and level meshes stand in the region tree themselves.
    ENTITY* owner;          ///< The entity that a placed chunk belongs to.
    uint32_t render_stamp;  ///< The render pass in which the record was last drawn.
};
static_assert(sizeof(void*) != 4 || sizeof(ModelRecord) == 124);

/// The mesh data of a model, terrain or level mesh; null for anything else, and for no model.
inline MeshData* Model_Mesh(const ModelRecord* model) {
    return model && (model->flags & kModelHasMesh) ? model->mesh : nullptr;
}

/// The pictures of a sprite; none for anything else.
inline std::span<BMAP*> Model_SpriteFrames(const ModelRecord* model) {
    return model && (model->flags & kModelSprite) && model->sprite ? model->sprite->frames : std::span<BMAP*>();
}

/// The record `n` steps along a chain of chunks or level meshes; null past its end and for a negative `n`.
inline ModelRecord* Ent_ChainNth(ModelRecord* first, int n) {
    for (; first && n > 0; --n) first = first->next_chunk;
    return n < 0 ? nullptr : first;
}

}  // namespace tesmar

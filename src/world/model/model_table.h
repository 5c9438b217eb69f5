// The model table: finds a model by its file name, loads it on first use, and releases it with its level.
//
// Records added before the first level are permanent. The others, and their data in the level arena, end with the
// level. The table never moves, so pointers to records and to their names stay valid that long.
#pragma once

#include <cstdint>
#include <string_view>

#include "world/model/model_record.h"

struct ID3DXMesh;

namespace tesmar {

struct Image;

enum ModelLoadFlag : uint32_t {
    kLoadReportMissing = 0x1,
    kLoadMainLevel = 0x4,
    kLoadOverlay = 0x10,  ///< For the level reader: black texels are transparent.
    /// The name was written by the game's author, in a script or on the command line: a folder in it becomes a search
    /// path. Names from levels, skins, saved games and peers go without.
    kLoadTrustFolder = 0x100,
};

/// The name under which Model_Load builds the terrain described to Model_SetTerrainSource.
inline constexpr std::string_view kFlatTerrainName = "^";

/// Allocates an empty table, with room for 1024 records and 100 more for each megabyte of the level arena.
bool Model_InitTable(int arena_megabytes);

/// Releases all records and the table.
void Model_FreeTable();

/// The number of records in use.
int Model_Count();

/// The record of entities without a model: no kind, no data, an empty name. The caller gives it its material.
ModelRecord& Model_Null();

/// The record for the file, added as not loaded if there is none. Null, after an error, for a full table or a name that
/// is too long. Only kLoadTrustFolder matters among the flags.
ModelRecord* Model_FindOrAdd(std::string_view name, uint32_t load_flags = 0);

/// A new record that is never found by name, marked as not loaded. Null, after an error, for a full table.
ModelRecord* Model_Add(std::string_view name);

/// The loaded model of that name with its detail variants; null if the file is missing. A file that cannot be imported
/// raises its error and gives a record without data. A map entity that consists of meshes gives its first mesh.
ModelRecord* Model_Load(std::string_view name, uint32_t load_flags);

/// A new sprite made of an image in memory, which is copied. "+6" in the name cuts it into six frames.
ModelRecord* Model_LoadImage(std::string_view name, const Image& image);

/// Describes the next flat terrain: its skin, if any, its size in vertices, and the distance between them.
void Model_SetTerrainSource(BMAP* skin, int columns, int rows, float cell_size);

/// Reads the file of an entity's model again and gives every entity that shows it bones of the new skeleton. Returns
/// the record to attach anew, or null if there is no such file, in which case nothing has changed.
ModelRecord* Model_Reload(ENTITY& entity);

/// At the start of a level: forgets all records that are not permanent. Later records belong to the level.
void Model_ResetLevel();

/// Whether a record, or the one that it is a clone of, would go with Model_FreeFrom.
bool Model_IsFrom(const ModelRecord* model, int index);

/// Releases and forgets the records from `index` on.
void Model_FreeFrom(int index);

/// At the end of a level: releases the data of all records that are not permanent.
void Model_ReleaseLevelModels();

/// Before a device reset: releases the textures and effects of all records that would not survive it.
void Model_ReleaseDeviceObjects();

/// Whether a record or a clone holds this device mesh at a level of detail, and so a reference to it.
bool Model_HoldsMesh(const ID3DXMesh* mesh);

/// Releases what the device holds of a model, and ends its decals; all of it is made again on demand. `mode` is that of
/// Tex_Release: with anything but 0, the meshes and a level's data stay.
void Model_ReleaseData(ModelRecord& model, uint32_t mode);

}  // namespace tesmar

// Makes the meshes of a terrain from an HMP file or from nothing but a size.
#pragma once

#include "base/bytes.h"
#include "world/model/mesh_data.h"

namespace tesmar {

struct FlatTerrain {
    BMAP* skin;  ///< May be null; stays the caller's.
    GridSize grid;
    float cell_size;
};

/// Makes the record a flat terrain of one piece, which stretches from its origin towards +x and +y. False after an
/// error.
bool Terrain_BuildFlat(ModelRecord& model, const FlatTerrain& source);

/// Makes the record the terrain of an HMP file, or the first of its chunks if TERRAIN_CHUNK asks for those and the name
/// does not end like "hill_0.hmp". False after an error.
bool Terrain_LoadChunked(ModelRecord& model, ByteSpan file);

}  // namespace tesmar

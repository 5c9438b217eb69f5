// Turns a level file into a LevelRecord. The model table calls this for every file that is a level.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/bytes.h"

namespace tesmar {

struct BMAP;
struct LevelRecord;
struct MATERIAL;
struct ModelRecord;

inline constexpr std::string_view kEmptyLevelName = "EMPTY";

/// Reads a level file into `model`, which becomes a level record, and adds its meshes to the model table. A record with
/// kModelMainLevel also sets the palette, the sun, the fog and the sky. Of Model_Load's flags only kLoadOverlay counts.
/// False, with `model` still of no kind, after an error that has aborted the engine.
bool Wmb_Read(ModelRecord& model, ByteSpan bytes, uint32_t load_flags);

/// Makes `model` a level without geometry, named kEmptyLevelName. With a file name, it holds one entity of that model
/// and a camera that looks at it.
bool Wmb_BuildEmpty(ModelRecord& model, std::string_view entity_file);

/// Takes a material that is being removed off the level's surfaces, textures and meshes.
void Wmb_ForgetMaterial(LevelRecord& level, const MATERIAL* material);

/// The first texture of any loaded level that has exactly this name, in any case; null if there is none.
BMAP* Wmb_FindSharedTexture(std::string_view name);

/// Releases what the device holds of the level's textures and lightmaps, and stops sharing them with other levels. To
/// be called before the level's memory goes. Its meshes are released with their own records.
void Wmb_ReleaseTextures(LevelRecord& level);

}  // namespace tesmar

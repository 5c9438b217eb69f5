// The steps by which Wmb_Read builds a LevelRecord from a LevelFile. Each relies on the ones declared before it.
#pragma once

#include <algorithm>
#include <span>

#include "core/memory/nexus.h"
#include "world/level/level_record.h"

namespace tesmar {

/// The bit of `diag_mode` that has a level's textures and size logged.
inline constexpr var kDiagLevelDetails = Var_FromInt(2);

/// Thrown once an error has aborted the engine, so that no step has to test each of its allocations.
struct LevelAbandoned {};

/// Cleared records in the level arena.
template <class T>
std::span<T> Level_NewArray(size_t count) {
    if (count == 0) return {};
    T* records = Nexus_AllocArray<T>(count);
    if (!records) throw LevelAbandoned{};
    return {records, count};
}

/// A copy of a vector or span in the level arena.
template <class Records>
auto Level_CopyArray(const Records& records) {
    const auto copy = Level_NewArray<typename Records::value_type>(records.size());
    std::copy(records.begin(), records.end(), copy.begin());
    return copy;
}

/// A level under construction.
struct LevelBuild {
    const LevelFile& file;
    ModelRecord& model;
    LevelRecord& level;
    bool is_main;
    bool overlay;  ///< Black is transparent in all its textures.
};

/// Raises an error, and abandons the level if that aborts the engine.
void Level_Complain(int32_t code, std::string_view text);

/// Entity records, cameras, lights, sounds and paths; for the main level also the sun, the fog and the palette.
void Level_BuildObjects(const LevelBuild& build);

/// Lightmaps, textures and surfaces.
void Level_BuildTextures(const LevelBuild& build);

/// Meshes or faces, the tree and the hulls.
void Level_BuildGeometry(const LevelBuild& build);

/// Makes the device's textures, if there is a device, and the main level's sky.
void Level_LoadTextures(const LevelBuild& build);

}  // namespace tesmar

// The current level: loading it, freeing it, and what there is to know about it meanwhile.
//
// Everything of a level lies in the level arena, above a mark that is set when the first level starts. What scripts
// have defined lies elsewhere and outlasts it.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/var.h"

namespace tesmar {

struct ENTITY;
struct LevelRecord;
struct ModelRecord;

/// The pointers are set from LevelEvent::kRead on, and null between levels.
struct LevelState {
    bool loaded = false;           ///< From the moment that all its entities exist.
    bool starting = false;         ///< Until then. Scripts that run meanwhile cannot load another level or a game.
    ModelRecord* model = nullptr;  ///< Its box is the level's.
    LevelRecord* record = nullptr;
    ENTITY* entity = nullptr;       ///< Stands for the level in contacts and in drawing. It is on no list.
    int highest_entity_index = -1;  ///< Of the global entities that the level file has placed.
};

const LevelState& Level_State();

inline bool Level_IsLoaded() { return Level_State().loaded; }

/// Whether the name is that of a level file, not of a model to be shown in an empty level.
bool Level_IsFileName(std::string_view name);

/// False, after an error, for a script that runs while a level starts, such as `on_level`.
bool Level_MayChange();

/// Who has named a file: only a folder that the game's author gave becomes a search path.
enum class NameSource { kAuthor, kOutside };

/// Frees the current level and starts another. A name that is no .wmb file gives an empty level that holds an entity of
/// that model; an empty name gives one that holds nothing. False after an error, with no level loaded.
bool Level_Load(std::string_view file, NameSource source = NameSource::kAuthor);

/// Removes all entities and releases the level's models and sounds.
void Level_Free();

/// Closes the physics world and, if ENABLE_POLYCOLLISION is set, opens it again. Returns whether it is open.
bool Level_RestartPhysics();

/// Remembers the arena's fill level, which it returns, and the number of models.
uint32_t Level_Mark();

/// Frees the models and the arena's memory that were added since Level_Mark was called in this level. Entities that
/// still show such a model are left without one.
void Level_FreeToMark();

/// Forgets the arena's marks, because the arena is new.
void Level_Reset();

}  // namespace tesmar

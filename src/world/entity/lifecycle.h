// Creating and removing entities. Whatever runs an action may find the entity removed, or the level changed, when the
// action returns; a creator then returns null.
#pragma once

#include <cstdint>
#include <string_view>

#include "world/entity/entity.h"

namespace tesmar {

struct LevelEntityRecord;

/// A fresh entity with the model of that name, or with the null model if there is none. `load_flags` are those of
/// Model_Load. Null for an empty pool.
ENTITY* Ent_CreateRecord(std::string_view file, bool global, uint32_t load_flags = 0);

/// What Ent_CreateCore makes.
struct EntityRequest {
    std::string_view file;
    VECTOR position{};
    void* action = nullptr;  ///< Runs at once, up to its first wait, with `you` the present `me`.
    int32_t owner = 0;
    bool global = true;
    uint32_t eflags = 0;
    uint32_t load_flags = 0;  ///< kLoadTrustFolder for a name that the game's own script gave.
};

/// A dynamic entity, placed and linked. Null without a level.
ENTITY* Ent_CreateCore(const EntityRequest& request);

enum class EntityScope { kSession, kLocal };

/// What a script creates. In a session a server announces the entity, and a pure client makes a placeholder and asks
/// the server for it. An entity without a file is always local.
ENTITY* Ent_CreateScript(std::string_view file, const VECTOR& position, void* action, EntityScope scope);

/// For Ent_CreateFromLevel: the record is not one of the current level's, but lies in a map entity.
inline constexpr int kInnerRecord = -1;

/// The entity of a level's record number `index`, from 0, relative to `parent` if that is given. Its action starts
/// with the next run of the tasks.
ENTITY* Ent_CreateFromLevel(const LevelEntityRecord& record, BMAP* lightmap, ENTITY* parent, int index);

/// Gives an entity its collision shape if it needs one and has none.
void Ent_OpenShape(ENTITY& entity);

/// The bits of PRELOAD_MODE's whole part.
inline constexpr int kPreloadLevel = 1, kPreloadEntities = 2, kPreloadShadows = 4;

/// Preloads a new entity, and perhaps its shadow, if PRELOAD_MODE has all the bits of `required_mode`.
void Ent_PreloadNew(ENTITY& entity, int required_mode);

/// Gives an entity whose fields were restored from a saved game its model, its place and its shape.
void Ent_ReplaceAfterLoad(ENTITY& entity);

/// Ends an entity with its tasks, shape, bones, decals, light and sounds. Does nothing for one that is removed already,
/// and for records that are neither in the pool nor layer entities, such as the level entity.
void Ent_Remove(ENTITY& entity);

/// Ent_Remove for a script: the other machines of a session are told.
void Ent_RemoveScript(ENTITY& entity);

/// Removes every dynamic entity and frees its record, to make room for those of a saved game.
void Ent_ClearForLoad();

}  // namespace tesmar

// Starts and ends levels.
#include "world/level/level.h"

#include <optional>
#include <string>
#include <vector>

#include "base/path.h"
#include "base/text.h"
#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/files/files.h"
#include "core/hooks.h"
#include "core/memory/nexus.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/timer.h"
#include "script/operands/pointers.h"
#include "script/tasks/scheduler.h"
#include "world/entity/appearance.h"
#include "world/entity/entity_pool.h"
#include "world/entity/lifecycle.h"
#include "world/level/level_reader.h"
#include "world/level/level_record.h"
#include "world/model/bones.h"
#include "world/model/model_table.h"
#include "world/region/region_tree.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

// Runs a level from its start to its end. Level_Load frees the old level, then LevelInit resets
// the arena, makes the level entity, reads the level model, opens the physics and creates the
// placed entities, telling the hooks at each stage. What belongs to the running level is kept in
// `state`, which Level_Free takes apart and empties. Scripts can also set a mark within a level
// and later give back the models and memory added since.
constexpr ObjectHandle kLevelEntityHandle = Handle_Make(ObjectKind::kLocalEntity, 0xFFFF);
// Without the terminator; ReadLevel adds one for the copy.
constexpr size_t kMaxLevelName = 31;
constexpr var kStatusLevelLoaded =
    Var_FromInt(4);  ///< Of `dplay_status`: the client may now ask for the level's state.

// The two values are taken at the same moment and used together, so that models and memory go back
// to the same point.
struct ScriptMark {
    NexusMark arena;
    int models;
};

LevelState state;
// Taken before the first level and kept for the later ones, so that each starts from the same
// point in the arena. Only Level_Reset drops it.
std::optional<NexusMark> level_start;
std::optional<ScriptMark> script_mark;

bool ResetArena() {
    if (!level_start) level_start = Nexus_Mark();
    // A script's mark lies above the start of the level, and would point into released memory
    // afterwards.
    script_mark.reset();
    if (!Nexus_Walk()) return false;
    // Has to come before the release, while the memory of the level is still there.
    Model_ResetLevel();
    Nexus_Release(*level_start);
    return Ent_PoolInit();
}

bool CreateLevelEntity() {
    state.entity = engine.level_ent = Nexus_AllocArray<ENTITY>(1);
    if (!state.entity) return false;
    state.entity->handle = kLevelEntityHandle;
    Ent_Init(*state.entity);
    return true;
}

ModelRecord* LoadLevelModel(std::string_view file, NameSource source) {
    if (Level_IsFileName(file)) {
        return Model_Load(file, kLoadMainLevel | (source == NameSource::kAuthor ? kLoadTrustFolder : 0u));
    }
    // Something that is not a level file gets an empty level built around it. Its folder joins the
    // search path only if the author's own code named it.
    if (const auto folder = Path_Dir(file); folder && source == NameSource::kAuthor) Res_AddPath(*folder);
    ModelRecord* model = Model_Add(kEmptyLevelName);
    if (!model) return nullptr;
    model->flags = kModelMainLevel;
    Wmb_BuildEmpty(*model, Path_FileName(file));
    return model;
}

bool ReadLevel(std::string_view file, NameSource source) {
    ModelRecord* model = LoadLevelModel(file, source);
    // A file may load well and still hold some other kind of model, hence the test of the flag.
    if (!model || !(model->flags & kModelLevel)) {
        Err_Raise(kErrOpenLevel, file);
        return false;
    }
    state.model = state.entity->model = model;
    state.record = model->level;
    state.entity->model_file = model->file_name;
    state.entity->hull_min = Vec_FloatToVar(model->box.min);
    state.entity->hull_max = Vec_FloatToVar(model->box.max);
    // A name of more than 31 characters is stored without its folders:
    // levels/region_one/harbour_at_night.wmb has 38, so only the last part is kept. The copy cuts
    // off what is still too long.
    Str_Copy(engine_texts.level_name, file.size() > kMaxLevelName ? Path_FileName(file) : file, kMaxLevelName + 1);
    return Level_BuildEntityTree();
}

void PlaceViews() {
    // A level without cameras starts from a default one.
    const LevelCamera camera = state.record->cameras.empty() ? LevelCamera{} : state.record->cameras.front();
    world_hooks.render.place_views(Vec_FloatToVar(camera.position), Ang_FloatToVar(camera.angles));
}

ENTITY* CreateEntity(const LevelRecord& level, size_t record, ENTITY* parent) {
    // Inner entities have no place of their own in the main level's list, so they share one
    // special index.
    const int index = parent ? kInnerRecord : static_cast<int>(record);
    ENTITY* entity = Ent_CreateFromLevel(level.entities[record], level.entity_lightmaps[record], parent, index);
    if (!entity) {
        // A failure is counted and the level goes on; callers get null and must allow for it.
        ev::last_error = Var_Add(ev::last_error, kVarOne);
        return nullptr;
    }
    state.highest_entity_index = std::max<int>(state.highest_entity_index, Handle_Index(entity->handle));
    return entity;
}

void CreateInnerEntities(ENTITY& map_entity) {
    const LevelRecord* map = Model_Level(map_entity.model);
    // A model that is not a map gives null and ends the loop at once. Entities created here are
    // not searched for inner ones in turn.
    for (size_t i = 0; map && i < map->entities.size() && !Engine_Aborting(); ++i) CreateEntity(*map, i, &map_entity);
}

void LinkParents(std::span<ENTITY*> entities) {
    for (size_t i = 0; i < entities.size(); ++i) {
        const int32_t parent = state.record->entities[i].parent;
        // Parents are numbered from 1, with 0 for none: 3 means entities[2]. This is a second pass
        // because a parent may stand later in the list than its child. Parents already set are
        // kept.
        if (entities[i] && !entities[i]->parent && parent >= 1 && parent <= std::ssize(entities)) {
            entities[i]->parent = entities[parent - 1];
        }
    }
}

bool CreateEntities() {
    // Failed entities stay as null, so that an index here always matches the record's.
    std::vector<ENTITY*> entities(state.record->entities.size());
    for (size_t i = 0; i < entities.size() && !Engine_Aborting(); ++i) {
        ENTITY* entity = entities[i] = CreateEntity(*state.record, i, nullptr);
        if (!entity) continue;
        if (ev::map_subents) CreateInnerEntities(*entity);
        // In the viewer, the first entity that could be created becomes the player.
        if (Engine_InMode(MODE_VIEWER) && !engine.player) {
            engine.player = entity;
            entity->emask |= EntEvent::DYNAMIC;
        }
    }
    LinkParents(entities);
    // In an empty level the first entity stands in for the level in `engine`, while `state.entity`
    // keeps the real one for Level_Free.
    if (state.model->file_name == kEmptyLevelName && !entities.empty() && entities[0]) engine.level_ent = entities[0];
    return !Engine_Aborting();
}

bool LevelInit(std::string_view file, NameSource source) {
    Diag_Printf("\nLevelInit at %3.3f", App_Time());
    if (!ResetArena()) return false;
    World_NotifyLevel(LevelEvent::kReset);
    Diag_LogResources("before the level");
    // A return from here on leaves a partly built level behind. Since `state.entity` is then set,
    // the next Level_Free clears it up.
    if (!CreateLevelEntity() || !ReadLevel(file, source)) return false;
    World_NotifyLevel(LevelEvent::kRead);
    PlaceViews();
    if (!Nexus_Walk()) return false;
    // The collision world is opened before the entities are created, not after.
    if (Level_RestartPhysics()) Diag_Printf("\nPhysics restarted");
    if (!CreateEntities()) return false;

    state.loaded = true;
    if (engine_state.net_mode == kNetClient) ev::dplay_status = kStatusLevelLoaded;
    World_NotifyLevel(LevelEvent::kReady);
    Progress_Update(1);
    Diag_Printf("...ok\nLevelReady at %3.3f", App_Time());
    return true;
}

/// The level entity is on no list, but scripts can hold it and lay decals on it.
void EndLevelEntity(ENTITY& entity) {
    World_NotifyRemoved(entity);
    Ent_KillDecals(entity);
    Sched_ForgetObject(&entity);
    if (Engine_InMode(MODE_WDL)) Syn_ClearRefs(&entity);
    // The level entity's memory is reused by the next level, so none of these may keep pointing at
    // it.
    for (ENTITY** pointer : {&engine.me, &engine.you, &engine.watched}) {
        if (*pointer == &entity) *pointer = nullptr;
    }
}

}  // namespace

const LevelState& Level_State() { return state; }

bool Level_IsFileName(std::string_view name) { return Str_FindNoCase(name, ".wmb") != std::string_view::npos; }

bool Level_MayChange() {
    // Hooks and events run while a level starts. Loading another from one of them would free the
    // level under construction.
    if (state.starting) Err_RaiseInScript(kErrDangerousInEvent);
    return !state.starting;
}

bool Level_Load(std::string_view file, NameSource source) {
    if (!Level_MayChange()) return false;
    const std::string name(file);  // It may lie in the level that is about to go.
    // Runs before `starting` is set, so the flag covers only LevelInit.
    Level_Free();
    state.starting = true;
    const bool started = LevelInit(name, source);
    state.starting = false;
    return started;
}

void Level_Free() {
    if (state.entity) {
        World_NotifyLevel(LevelEvent::kClosing);
        // Entities go while the level entity, the collision world and the models still exist;
        // those follow in that order.
        for (ENTITY* entity = Ent_Next(nullptr); entity; entity = Ent_Next(entity)) Ent_Remove(*entity);
        EndLevelEntity(*state.entity);
        world_hooks.collision.close_world();
        Model_ReleaseLevelModels();
        World_NotifyLevel(LevelEvent::kClosed);
        // A level that failed before it was read has no record, and so no sounds to remove.
        for (const LevelSound& source : state.record ? state.record->sounds : std::span<LevelSound>()) {
            world_hooks.sound.remove(source.sound);
        }
    }
    Level_ForgetEntityTree();
    Ent_PoolClose();
    engine.level_ent = nullptr;
    // With no entity left in it, a second Level_Free skips the closing steps.
    state = {};
}

bool Level_RestartPhysics() {
    world_hooks.collision.close_world();
    if (ev::enable_polycollision) world_hooks.collision.open_world();
    return ev::enable_polycollision != 0;
}

uint32_t Level_Mark() {
    const NexusMark mark = Nexus_Mark();
    // While a level starts no mark is kept, but the caller still gets the number. Each new mark
    // replaces the one before.
    if (!state.starting) script_mark = {mark, Model_Count()};
    return mark.level;
}

void Level_FreeToMark() {
    if (!script_mark) return;
    // Doomed are the models added since the mark.
    const auto is_doomed = [](const ModelRecord* model) { return Model_IsFrom(model, script_mark->models); };
    for (ENTITY* entity = Ent_Next(nullptr); entity; entity = Ent_Next(entity)) {
        if (is_doomed(entity->attached_model)) {
            entity->attached_model = nullptr;
            entity->attached_file = nullptr;
        }
        if (!is_doomed(entity->model)) continue;
        // Shape and decals are dropped while the old model is still there; the null model then
        // takes its place, so that no entity is left with a freed one.
        if (entity->shape || entity->body) world_hooks.collision.close_shape(*entity);
        Ent_KillDecals(*entity);
        Ent_SetModel(*entity, &Model_Null());
    }
    // Models are freed before the arena. The mark itself stays, so scripts can return to it again.
    Model_FreeFrom(script_mark->models);
    Nexus_Release(script_mark->arena);
}

// Only forgets, and frees nothing. The next level will take a new starting point in the arena.
void Level_Reset() {
    state = {};
    level_start.reset();
    script_mark.reset();
}

}  // namespace tesmar

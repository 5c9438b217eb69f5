// Opens and closes the world, and walks its entities once a frame.
#include "world/world.h"

#include <cstdlib>

#include "core/diag/log.h"
#include "core/memory/nexus.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/object.h"
#include "core/objects/strings.h"
#include "generated/constants/events.h"
#include "gfx/material/material.h"
#include "script/run/calls.h"
#include "script/tasks/scheduler.h"
#include "world/entity/entity_fields.h"
#include "world/entity/entity_pool.h"
#include "world/entity/placement.h"
#include "world/level/level.h"
#include "world/model/frames.h"
#include "world/model/mesh_buffers.h"
#include "world/model/model_table.h"
#include "world/region/region_tree.h"
#include "world/save/variable_sections.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

// Being a size_t, it makes World_Open's product a size_t too, not an int: 48 megabytes give
// 50331648 bytes.
constexpr size_t kMegabyte = 1 << 20;

// Both entity kinds share one lookup. A handle goes through Obj_Find, and the second function
// gives the entity with which the walks below start.
void IntroduceEntities() {
    const KindLookup lookup{[](ObjectHandle handle) -> void* { return Obj_Find(handle); },
                            []() -> void* { return Ent_Next(nullptr); }};
    Obj_SetKindLookup(ObjectKind::kEntity, lookup);
    Obj_SetKindLookup(ObjectKind::kLocalEntity, lookup);
    Wdl_SetFieldTable(WdlType::kEntity, Ent_WdlFields());
}

// Runs as a listener when a material is removed, so that no entity keeps a pointer to it.
// level_ent is checked apart from the walk and may be null.
void ForgetMaterial(MATERIAL* material) {
    for (ENTITY* entity = Ent_Next(nullptr); entity; entity = Ent_Next(entity)) {
        if (entity->material == material) entity->material = nullptr;
    }
    if (engine.level_ent && engine.level_ent->material == material) engine.level_ent->material = nullptr;
}

void ForgetString(STRING* string) {
    for (ENTITY* entity = Ent_Next(nullptr); entity; entity = Ent_Next(entity)) Ent_ForgetString(*entity, string);
    if (engine.level_ent) Ent_ForgetString(*engine.level_ent, string);
}

/// The renderer clears CLIPPED whenever it draws an entity. Only what is seen is animated and keeps its shadow.
void FollowVisibility(ENTITY& entity) {
    // Still set since the last call means not drawn in between. Drawn, then unseen: the first call
    // finds the flag clear, animates and sets it; the next finds it set and lets the shadow go.
    if (entity.eflags & EntState::CLIPPED) {
        if (entity.shadow_decal) world_hooks.render.release_shadow(entity);
        return;
    }
    entity.eflags |= EntState::CLIPPED;
    Ent_AutoFrame(entity, Var_ToDouble(ev::total_ticks));
    Mesh_Commit(entity);
    if (entity.shadow_decal) world_hooks.render.keep_shadow(entity);
}

}  // namespace

// The model table is tried only once the arena stands. The listeners are added last, so a failed
// start registers none.
bool World_Open(int arena_megabytes) {
    if (!Nexus_Init(arena_megabytes * kMegabyte) || !Model_InitTable(arena_megabytes)) return false;
    // A fixed seed gives std::rand the same sequence in every run.
    std::srand(1);
    Level_Reset();
    Save_ForgetStructs();
    IntroduceEntities();
    Mtl_AddRemoveListener(ForgetMaterial);
    Str_AddRemoveListener(ForgetString);
    return true;
}

void World_Close() {
    Level_Free();
    Model_FreeTable();
}

// The hooks are emptied last: reset any earlier, close_world would be the default that does
// nothing, and the physics world would stay open.
void Engine_ClosePhysicsNexus() {
    Diag_Printf(",physics");
    world_hooks.collision.close_world();
    Diag_Printf(",nexus");
    Nexus_Free();
    World_ResetHooks();
}

void World_UpdateEntities() {
    if (!Level_IsLoaded()) return;
    // The debugger draws frames in the middle of a task, whose callers may hold removed records.
    if (!Sched_IsRunningTasks()) Ent_PurgeRemoved();
    Region_FollowStandardHulls();

    for (ENTITY* entity = Ent_Next(nullptr); entity; entity = Ent_Next(entity)) {
        FollowVisibility(*entity);
        if (entity->emask == 0) continue;

        // Taken before the event, whose script may remove this entity or replace the whole pool.
        const EntityGuard guard(*entity);
        Mesh_Commit(*entity);
        if ((entity->emask & EntEvent::ENABLE_FRAME) && entity->event) {
            Script_CallEntityEvent(entity->event, entity, entity, Var_FromInt(EVENT_FRAME));
        }
        // A removed entity is not placed, but the walk goes on from its record. With another pool
        // that record means nothing, so the walk ends.
        if (guard.Alive()) Ent_Place(*entity, PlaceMode::kLocal);
        if (!guard.SamePool()) return;
    }
}

}  // namespace tesmar

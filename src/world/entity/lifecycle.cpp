// Creates the entities that scripts and peers ask for, and removes entities of every kind.
#include "world/entity/lifecycle.h"

#include <utility>

#include "core/memory/pool.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "script/operands/pointers.h"
#include "script/run/calls.h"
#include "script/tasks/scheduler.h"
#include "world/entity/appearance.h"
#include "world/entity/entity_pool.h"
#include "world/entity/geometry.h"
#include "world/entity/placement.h"
#include "world/level/level.h"
#include "world/model/bones.h"
#include "world/model/clones.h"
#include "world/model/model_table.h"
#include "world/region/region_tree.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

// Local entities and a client's placeholders carry this; CreateShared replaces it with the
// creator's owner, or 0.
constexpr int32_t kNoOwner = -1;

// Placement can run a material's event, which may remove the entity. After false the caller must
// not touch the entity again.
bool PlaceFirst(ENTITY& entity) {
    const EntityGuard guard(entity);
    Ent_Place(entity, PlaceMode::kFirst);
    return guard.Alive();
}

bool RunAction(ENTITY& entity, void* action) {
    const EntityGuard guard(entity);
    Sched_CallAction(action, &entity);
    return guard.Alive();
}

/// The first placement does not look at angles, and the commit after it hides them from the next.
void FollowFirstTurn(ENTITY& entity) {
    Ent_SyncFloats(entity);
    Ent_LinkBSP(entity);
    if (entity.shape && !entity.body) world_hooks.collision.move_shape(entity);
}

// The action is taken out of the request, so Ent_CreateCore does not run it here; it goes along
// with the call that asks for the real entity. The new flags also drop LOCAL.
ENTITY* CreatePlaceholder(EntityRequest request) {
    void* const action = std::exchange(request.action, nullptr);
    request.eflags = EntState::CLIENT | EntState::NATIVE;
    ENTITY* placeholder = Ent_CreateCore(request);
    if (placeholder) world_hooks.net.request_creation(*placeholder, request.file, action);
    return placeholder;
}

/// An entity belongs to the same client as the one whose script makes it.
ENTITY* CreateShared(EntityRequest request) {
    const ENTITY* creator = Ent_IsEntity(engine.me) ? engine.me : nullptr;
    request.global = true;
    request.owner = creator ? creator->owner : 0;
    request.eflags = EntState::NATIVE | (creator ? creator->eflags & EntState::CLIENT : 0);
    ENTITY* entity = Ent_CreateCore(request);
    // By now the action has run up to its first wait, so an entity that it removed is never
    // announced. Without the server bit, as in a game for one, nothing is sent.
    if (entity && (engine_state.net_mode & kNetServer)) world_hooks.net.announce_creation(*entity, request.action);
    return entity;
}

/// Quill's own pointers stay, `player` among them: a loaded game puts the entity back in the same record.
void ForgetInScripts(ENTITY& entity) {
    Sched_KillMatching(&entity, nullptr);
    Sched_ForgetObject(&entity);
    for (ENTITY** pointer : {&engine.me, &engine.you, &engine.watched, &engine.mouse_ent, &engine.passable_ent,
                             &engine.sky_cube_level, &engine.sky_dome_level}) {
        if (*pointer == &entity) *pointer = nullptr;
    }
    if (Engine_InMode(MODE_WDL)) Syn_ClearRefs(&entity);
}

// An address that is the start of its own pool record is judged by the pool; any other must be a
// live layer entity. The level entity passes neither test.
bool IsRemovable(const ENTITY& entity) {
    if (Ent_Containing(&entity) == &entity) return Ent_IsEntity(&entity);
    // A removed layer entity's record may have been freed: its address is all there is to go by.
    return world_hooks.layers.is_live_entity(&entity);
}

}  // namespace

ENTITY* Ent_CreateRecord(std::string_view file, bool global, uint32_t load_flags) {
    ENTITY* entity = Ent_Alloc(kNoEntityIndex);
    if (!entity) return nullptr;
    Ent_SetHandle(*entity, global);
    // With no file, or one that fails to load, the entity is still returned and keeps the model it
    // was allocated with.
    if (ModelRecord* model = file.empty() ? nullptr : Model_Load(file, load_flags | Ent_ModelLoadFlags())) {
        Ent_SetModel(*entity, model);
    }
    return entity;
}

void Ent_OpenShape(ENTITY& entity) {
    if (!entity.shape && Ent_NeedsCollider(entity)) world_hooks.collision.open_shape(entity);
}

void Ent_PreloadNew(ENTITY& entity, int required_mode) {
    const int mode = Var_ToInt(ev::preload_mode);
    // All the required bits must be set: a mode of 5 lacks the 2 in a required 3 and preloads
    // nothing, while 6 meets a required 2 and prepares the shadow as well.
    if ((mode & required_mode) != required_mode) return;
    Ent_Preload(entity);
    if (mode & kPreloadShadows) world_hooks.render.init_shadow(entity);
}

ENTITY* Ent_CreateCore(const EntityRequest& request) {
    ENTITY* entity = Level_IsLoaded() ? Ent_CreateRecord(request.file, request.global, request.load_flags) : nullptr;
    if (!entity) return nullptr;
    entity->emask |= EntEvent::DYNAMIC;
    entity->eflags |= request.eflags;
    entity->owner = request.owner;
    entity->pos = request.position;
    Ent_MarkGeometryModel(*entity);

    // A terrain is placed only once, so its action gets the chance to move and scale it first.
    if (request.action && (entity->model->flags & kModelTerrain)) {
        // The action may read the hull, which the postponed placement has not computed yet.
        Ent_ComputeHull(*entity);
    } else {
        if (!PlaceFirst(*entity)) return nullptr;
        Ent_OpenShape(*entity);
    }
    if (request.action) {
        // The second placement picks up what the action moved or scaled. The order of the two
        // tests matters, since an entity that its action removed must not be placed.
        if (!RunAction(*entity, request.action) || !PlaceFirst(*entity)) return nullptr;
        // The model is read afresh, as the action may have changed it. Ent_OpenShape does nothing
        // if a shape exists already.
        if (entity->model->flags & kModelTerrain) Ent_OpenShape(*entity);
        if (entity->angle != ANGLE{}) FollowFirstTurn(*entity);
    }
    Ent_CommitAndLink(*entity);
    Ent_PreloadNew(*entity, kPreloadLevel | kPreloadEntities);
    return entity;
}

ENTITY* Ent_CreateScript(std::string_view file, const VECTOR& position, void* action, EntityScope scope) {
    if (!Api_CheckLevelCall()) return nullptr;
    const EntityRequest local{
        file, position, action, kNoOwner, false, EntState::NATIVE | EntState::LOCAL, kLoadTrustFolder};
    if (file.empty() || scope == EntityScope::kLocal) return Ent_CreateCore(local);
    // Only a pure client makes a placeholder. A host that is server and client at once takes the
    // other way, and so does a game without a session.
    return engine_state.net_mode == kNetClient ? CreatePlaceholder(local) : CreateShared(local);
}

void Ent_Remove(ENTITY& entity) {
    // Comes before anything is released, so a second removal of the same entity does nothing.
    if (!IsRemovable(entity)) return;
    ForgetInScripts(entity);
    if (entity.shape || entity.body) world_hooks.collision.close_shape(entity);
    entity.flags &= ~EntFlag::SHADOW;
    if (entity.shadow_decal) world_hooks.render.release_shadow(entity);
    Ent_KillDecals(entity);
    Ent_LeaveRegionTree(entity);
    World_NotifyRemoved(entity);
    Ent_FreeBones(entity);
    Ent_FreeClone(entity);

    if (Handle_Kind(entity.handle) == ObjectKind::kLayerEntity) return world_hooks.layers.remove_entity(entity);
    // The pool record is only marked, not freed, so EntityGuard and a walk with Ent_Next can still
    // go by it; Ent_PurgeRemoved comes later.
    Pool_MarkRemoved(&entity);
}

void Ent_RemoveScript(ENTITY& entity) {
    // Announced while the entity is still whole. The same test as in Ent_Remove keeps a repeated
    // removal from being announced twice.
    if (engine_state.net_mode != 0 && IsRemovable(entity)) world_hooks.net.announce_removal(entity);
    Ent_Remove(entity);
}

void Ent_ClearForLoad() {
    for (ENTITY* entity = Ent_Next(nullptr); entity; entity = Ent_Next(entity)) {
        // Entities with an empty mask are the static ones and stay.
        if (entity->emask != 0) Ent_Remove(*entity);
    }
    // Must wait until the loop is done, because Ent_Next steps on from the record that was just
    // removed.
    Ent_PurgeRemoved();
    World_NotifyLevel(LevelEvent::kCleared);
}

}  // namespace tesmar

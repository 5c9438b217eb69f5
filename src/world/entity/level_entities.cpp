// Creates the entities that come from a file: those of a level's records, and those of a saved game.
#include "core/diag/errors.h"
#include "core/hooks.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/material/material.h"
#include "script/function.h"
#include "script/tasks/scheduler.h"
#include "world/entity/appearance.h"
#include "world/entity/entity_pool.h"
#include "world/entity/lifecycle.h"
#include "world/entity/placement.h"
#include "world/level/level.h"
#include "world/level/level_record.h"
#include "world/level/sky.h"
#include "world/model/model_table.h"
#include "world/region/region_tree.h"

namespace tesmar {
namespace {

// The steps build on each other: the scale is needed for the lift, and the lift must be done
// before the parent's turn and offset are applied to the whole place.
void SetPlace(ENTITY& entity, const LevelEntityRecord& record, ENTITY* parent) {
    entity.pos = Vec_FloatToVar(record.position);
    entity.angle = Ang_FloatToVar(record.angles);
    entity.scale = Vec_FloatToVar(record.scale);
    for (var* scale : {&entity.scale.x, &entity.scale.y, &entity.scale.z}) {
        // A zero scale in the record means full size on that axis. The test follows the
        // conversion, so a value that converts to zero counts too.
        if (*scale == 0) *scale = kVarOne;
    }
    if (record.flags & kLevelEntityStands) {
        // Puts the model's lowest point at the record's height. A box that begins at -32 with a
        // scale of 2 gives -64, and subtracting that raises the origin by 64.
        entity.pos.z = Var_Sub(entity.pos.z, Int_Truncate(double{entity.model->box.min.z} * entity.scale.z));
    }
    Ent_PlaceRelative(entity, parent);
    // Adding a parent's pan can pass a full turn: 300 and 90 make 390, which becomes 30. The
    // remainder keeps its sign, so -30 stays -30.
    entity.angle.pan %= Var_FromInt(360);
}

void SetLook(ENTITY& entity, const LevelEntityRecord& record) {
    if (record.flags & kLevelEntityLocal) entity.eflags |= EntState::LOCAL;
    if (record.flags & (kLevelEntityPolygon | kLevelEntityOwnHull)) entity.eflags |= EntState::kOwnHull;
    // These two bits are handled by this loader and must not reach `flags`; the others are added
    // to what the entity has already.
    entity.flags |= record.flags & ~(kLevelEntityLocal | kLevelEntityStands);
    Ent_MarkGeometryModel(entity);
    entity.ambient = Var_FromFloat(record.ambient);
    // The level editor has one box for the two.
    entity.albedo = entity.alpha = Var_FromFloat(record.albedo);
    // Must follow the merge of the flags above. The record's value then serves as `alpha` alone.
    if (entity.flags & EntFlag::TRANSLUCENT) entity.albedo = 0;
}

void SetProperties(ENTITY& entity, const LevelEntityRecord& record) {
    for (int i = 0; i < kLevelEntitySkills; ++i) entity.skill[i] = Var_FromFloat(record.skills[i]);
    const std::span<LevelPath> paths = Level_State().record->paths;
    // Path numbers count from 1, and 0 or less means none. A number past the end takes the last
    // path: 7 with three paths gives index 2.
    if (record.path > 0 && !paths.empty()) entity.path = paths[std::min<size_t>(record.path, paths.size()) - 1].id;
    if (Name_IsDefined(record.material)) entity.material = Mtl_ForName(record.material);
    if (Name_IsDefined(record.string1)) entity.string1 = record.string1;
    if (Name_IsDefined(record.string2)) entity.string2 = record.string2;
}

/// A client leaves the actions to the server, unless DPLAY_LOCALFUNCTION says otherwise.
void StartAction(ENTITY& entity, const char* name) {
    // Set even where the action is not started, since Ent_ClearForLoad and the server's sending
    // both go by a mask other than zero.
    entity.emask |= EntEvent::DYNAMIC;
    // Below zero no action starts here, at zero it starts unless this is a pure client, and above
    // zero it starts on a client too.
    if (ev::dplay_localfunction < 0 || (ev::dplay_localfunction == 0 && engine_state.net_mode == kNetClient)) return;
    if (void* action = Func_FindByName(name)) {
        Sched_StartFunctionMeYou(action, &entity, nullptr, kTaskAction);
    } else if (ev::warn_level >= 0) {
        Err_Raise(kErrActionNotFound, name);
    }
}

}  // namespace

ENTITY* Ent_CreateFromLevel(const LevelEntityRecord& record, BMAP* lightmap, ENTITY* parent, int index) {
    ENTITY* entity = Ent_CreateRecord(record.model_file, true, record.flags & EntFlag::OVERLAY ? kLoadOverlay : 0u);
    if (!entity) return nullptr;
    Box_AddPoint(Level_State().model->box, record.position);
    if (Engine_InMode(MODE_SKYCUBE | MODE_TWOPART)) {
        Level_MakeSky(*entity, Engine_InMode(MODE_SKYCUBE) ? SkyShape::kCube : SkyShape::kDome);
        return entity;
    }

    const EntityGuard guard(*entity);
    entity->eflags |= EntState::kFromLevel;
    // Ent_ReplaceAfterLoad finds the record again by this index. kInnerRecord, -1, turns into the
    // largest unsigned number there and so matches no record.
    entity->owner = index;
    entity->name = record.name;
    SetPlace(*entity, record, parent);
    SetLook(*entity, record);
    Ent_Place(*entity, PlaceMode::kFirst);
    if (!guard.Alive()) return nullptr;
    Ent_CommitAndLink(*entity);
    // Taken before SetProperties, so that a material named by the record can differ from the one
    // in `initial` and is then reported by a kJoining placement.
    entity->initial = Ent_Snapshot(*entity);
    SetProperties(*entity, record);
    entity->lightmap = lightmap;

    if (Engine_InMode(MODE_WDL | MODE_QUILL) && Name_IsDefined(record.action)) {
        StartAction(*entity, record.action);
    } else {
        entity->eflags |= EntState::kAutoAnimate;
        if (entity->material) Mtl_EntityEvent(entity, entity->material);
    }
    if (Engine_Aborting() || !guard.Alive()) return nullptr;
    Ent_OpenShape(*entity);
    Ent_PreloadNew(*entity, kPreloadEntities);
    Progress_Update(0);
    return guard.Alive() ? entity : nullptr;
}

void Ent_ReplaceAfterLoad(ENTITY& entity) {
    const LevelRecord& level = *Level_State().record;
    if ((entity.eflags & EntState::kFromLevel) && static_cast<uint32_t>(entity.owner) < level.entities.size()) {
        entity.name = level.entities[entity.owner].name;
        entity.lightmap = level.entity_lightmaps[entity.owner];
    }
    // Placement would compute the hull anew, and lose what the script had made of it.
    const VECTOR hull_min = entity.hull_min, hull_max = entity.hull_max;
    // Placement may choose another hull class, so these bits are kept and later put back as a
    // whole, cleared ones included.
    const uint32_t hull_class = entity.eflags & EntState::kOwnHull;
    entity.eflags |= EntState::kMoved | EntState::kBoundsChanged | EntState::kMatrixDirty | EntState::kLightChanged |
                     EntState::kFloorDirty;
    const EntityGuard guard(entity);
    Ent_Place(entity, PlaceMode::kFirst);
    if (!guard.Alive()) return;
    entity.hull_min = hull_min;
    entity.hull_max = hull_max;
    entity.eflags = (entity.eflags & ~EntState::kOwnHull) | hull_class;

    Ent_CommitAndLink(entity);
    Ent_OpenShape(entity);
    entity.radius = 0;
    // Placement may have linked the entity by the hull that it computed. With the saved hull back
    // in place, the link is made again.
    Ent_LinkBSP(entity);
}

}  // namespace tesmar

// The entity pool: a record pool with a table from global indices to records.
#include "world/entity/entity_pool.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/text.h"
#include "core/diag/errors.h"
#include "core/memory/nexus.h"
#include "core/memory/pool.h"
#include "core/objects/engine_vars.h"
#include "core/objects/object.h"
#include "world/entity/placement.h"
#include "world/model/model_table.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

// Hands out entity records and turns handles, indices and list positions back into live entities.
// An entity has two numbers that may differ: its place among the records, and for a global one the
// index in `slots`, which its handle carries. Allocation takes a record, names it and then gives
// it defaults. Removed records stay linked until the purge, so lookups test the handle before they
// return a record. `epoch` changes at a purge that frees something and whenever the pool is
// closed, which is how an EntityGuard notices that its pointer is stale.
struct EntityPool {
    Pool records;
    bool exhaustion_reported = false;
    uint32_t epoch = 0;
} pool;

ENTITY* Records() { return reinterpret_cast<ENTITY*>(pool.records.base); }

ENTITY* FindGlobal(uint32_t index) {
    auto* entity = index < pool.records.count ? static_cast<ENTITY*>(pool.records.slots[index]) : nullptr;
    // The handle must agree with the table entry. A removed record has another kind of handle, so
    // its index already counts as free.
    return entity && entity->handle == Handle_Make(ObjectKind::kEntity, index) ? entity : nullptr;
}

bool IsFreeIndex(uint32_t index) { return index < pool.records.count && !FindGlobal(index); }

template <class Matches>
ENTITY* FindFirst(Matches matches) {
    ENTITY* entity = Ent_Next(nullptr);
    while (entity && !matches(*entity)) entity = Ent_Next(entity);
    return entity;
}

}  // namespace

bool Ent_PoolInit() {
    // Empties the pool first, so that a failure below leaves a count of 0 and every lookup finds
    // nothing.
    Ent_PoolClose();
    // At least one record, and no more than a handle's index bits can name: a setting of 0 or -5
    // gives 1.
    const uint32_t capacity = std::clamp<int32_t>(Var_ToInt(ev::max_entities), 1, kHandleIndexMask);
    auto* records = Nexus_AllocArray<ENTITY>(capacity);
    auto* slots = records ? Nexus_AllocArray<void*>(capacity) : nullptr;
    if (!slots) return false;
    pool.records.base = reinterpret_cast<uint8_t*>(records);
    pool.records.slots = slots;
    pool.records.count = capacity;
    pool.records.size = sizeof(ENTITY);
    Pool_Init(pool.records);
    return true;
}

// The epoch must outlive the reset, or a guard from the old level could match the new pool. The
// exhaustion error may be raised again afterwards.
void Ent_PoolClose() { pool = {.records = {}, .epoch = pool.epoch + 1}; }

uint32_t Ent_Capacity() { return pool.records.count; }

uint32_t Ent_Count() { return pool.records.in_use; }

uint32_t Ent_PoolEpoch() { return pool.epoch; }

void Ent_Init(ENTITY& entity) {
    const uint32_t handle = entity.handle;
    ENTITY* const next = entity.next;
    // Clears the whole record, including the handle and the list link, which is why both were
    // saved above.
    entity = {};
    entity.handle = handle;
    entity.next = next;
    entity.eflags = EntState::kMatrixDirty | EntState::kLightChanged | EntState::kFloorDirty;
    entity.scale = {kVarOne, kVarOne, kVarOne};
    entity.frame = entity.skin = kVarOne;
    entity.alpha = entity.albedo = Var_FromInt(50);
    entity.color = {Var_FromInt(128), Var_FromInt(128), Var_FromInt(128)};
    entity.model = &Model_Null();
    entity.phase = 0.1f * static_cast<float>(std::rand());
    world_hooks.render.init_lighting(entity);
    // Comes last, so that the snapshots contain the defaults. What a caller sets afterwards then
    // differs from them, and placement can find it.
    entity.applied = entity.broadcast = entity.initial = Ent_Snapshot(entity);
}

ENTITY* Ent_Alloc(int index) {
    // Checked before a record is taken, so that a refusal costs none. A negative index other than
    // kNoEntityIndex turns into a huge unsigned one and fails the range test.
    if (index != kNoEntityIndex && !IsFreeIndex(index)) return nullptr;
    auto* entity = static_cast<ENTITY*>(Pool_Take(pool.records));
    if (!entity) {
        // The exchange returns the former value, so only the first failure of a pool raises the
        // error.
        if (!std::exchange(pool.exhaustion_reported, true)) Err_Raise(kErrTooManyEntities, {}, pool.records.count);
        return nullptr;
    }
    Ent_SetHandle(*entity, false);
    if (index != kNoEntityIndex) Ent_SetGlobalIndex(*entity, index);
    Ent_Init(*entity);
    return entity;
}

ENTITY* Ent_AllocAt(uint32_t index) {
    // Index and place must both be free. If the record at place 3 is global entity 7, neither 3
    // nor 7 can be had here.
    auto* entity = IsFreeIndex(index) ? static_cast<ENTITY*>(Pool_TakeAt(pool.records, index)) : nullptr;
    if (!entity) return nullptr;
    Pool_SetSlot(pool.records, entity, Handle_Make(ObjectKind::kEntity, index));
    Ent_Init(*entity);
    return entity;
}

void Ent_SetHandle(ENTITY& entity, bool global) {
    const uint32_t slot = Ent_Slot(entity);
    Pool_ClearSlot(pool.records, &entity);
    entity.handle = Handle_Make(ObjectKind::kLocalEntity, slot);
    if (global) Pool_SetSlot(pool.records, &entity, Handle_Make(ObjectKind::kEntity, slot));
}

bool Ent_SetGlobalIndex(ENTITY& entity, uint32_t index) {
    // Tested before the old entry is cleared, so a refused record keeps its name. Asking for the
    // index it already has is refused too.
    if (!IsFreeIndex(index)) return false;
    Pool_ClearSlot(pool.records, &entity);
    return Pool_SetSlot(pool.records, &entity, Handle_Make(ObjectKind::kEntity, index));
}

void Ent_PurgeRemoved() {
    const uint32_t before = pool.records.in_use;
    Pool_PurgeRemoved(pool.records);
    // A purge that frees nothing leaves the guards valid.
    if (pool.records.in_use != before) ++pool.epoch;
}

ENTITY* Obj_Find(ObjectHandle handle) {
    switch (Handle_Kind(handle)) {
        case ObjectKind::kEntity: return FindGlobal(Handle_Index(handle));
        case ObjectKind::kLocalEntity: return Ent_AtSlot(Handle_Index(handle));
        case ObjectKind::kLayerEntity: return static_cast<ENTITY*>(Obj_ForHandle(handle));
        default: return nullptr;
    }
}

// Only for records of the pool; a layer entity lies outside the array, and the difference would
// mean nothing.
uint32_t Ent_Slot(const ENTITY& entity) { return static_cast<uint32_t>(&entity - Records()); }

ENTITY* Ent_AtSlot(uint32_t slot) {
    return slot < pool.records.count && Ent_IsEntity(&Records()[slot]) ? &Records()[slot] : nullptr;
}

ENTITY* Ent_Containing(const void* pointer) { return static_cast<ENTITY*>(Pool_CheckPointer(pool.records, pointer)); }

ENTITY* Ent_Next(const ENTITY* entity) {
    // `entity` itself may have been removed, as its link holds until the purge.
    ENTITY* next = entity ? entity->next : reinterpret_cast<ENTITY*>(pool.records.used);
    // A layer entity's link leads outside the pool.
    while (next >= Records() && next < Records() + pool.records.count) {
        if (Ent_IsEntity(next)) return next;
        next = next->next;
    }
    return nullptr;
}

ENTITY* Ent_ForName(std::string_view name) {
    return FindFirst([&](const ENTITY& entity) { return entity.name && Str_EqualNoCase(entity.name, name); });
}

ENTITY* Ent_ForFile(std::string_view file) {
    if (file.empty()) return nullptr;
    // Goes through `model`, which is never null, while `model_file` is null in a fresh record.
    return FindFirst([&](const ENTITY& entity) { return Str_EqualNoCase(entity.model->file_name, file); });
}

}  // namespace tesmar

// Where entities come from, and how their handles turn back into pointers.
//
// The pool lies in the level arena and is built anew for every level. A global entity is named by an index that is the
// same on all machines of a session; a local one by its place in the pool. Removal only marks a record, which stays on
// the list until the frame's purge, so the list may be walked while scripts remove entities.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/objects/handle.h"
#include "world/entity/entity.h"

namespace tesmar {

/// For Ent_Alloc: the record gets its handle later, from Ent_SetHandle.
inline constexpr int kNoEntityIndex = -1;

/// Builds an empty pool of MAX_ENTITIES records. False if the arena has no room.
bool Ent_PoolInit();

/// Forgets the pool, whose level has ended.
void Ent_PoolClose();

/// The records of the pool, and those of them that are on the list.
uint32_t Ent_Capacity();
uint32_t Ent_Count();

/// Gives a record its defaults, keeping its handle and its link.
void Ent_Init(ENTITY& entity);

/// A fresh record, entered as the global entity `index` unless that is kNoEntityIndex. Null for an index that is out
/// of range or in use, and for an empty pool, which raises an error the first time.
ENTITY* Ent_Alloc(int index);

/// The fresh record at that place in the pool, as the global entity of the same index; null unless both are free.
ENTITY* Ent_AllocAt(uint32_t index);

/// Names a record after its place in the pool, as a global entity or as a local one.
void Ent_SetHandle(ENTITY& entity, bool global);

/// Makes a record the global entity `index`, as the server has named it. False if that is out of range or in use.
bool Ent_SetGlobalIndex(ENTITY& entity, uint32_t index);

/// Returns the removed records to the pool. Nobody may be walking the list.
void Ent_PurgeRemoved();

/// The live entity, or layer entity, with this handle; null for any other word.
ENTITY* Obj_Find(ObjectHandle handle);

/// The place of a record of the pool.
uint32_t Ent_Slot(const ENTITY& entity);

/// The live entity at that place in the pool, or null.
ENTITY* Ent_AtSlot(uint32_t slot);

/// The record of the pool that `pointer` points into, live or not; null for any other pointer.
ENTITY* Ent_Containing(const void* pointer);

/// The live entity after `entity` on the list, or for null the first: the newest.
ENTITY* Ent_Next(const ENTITY* entity);

/// The first entity with this name, or with this model file, in any case; null if there is none.
ENTITY* Ent_ForName(std::string_view name);
ENTITY* Ent_ForFile(std::string_view file);

/// Whether an object is an entity that has not been removed, be it of the pool or not. `me` may also be a particle.
inline bool Ent_IsEntity(const void* object) {
    const ObjectKind kind = Obj_Kind(object);
    return kind == ObjectKind::kEntity || kind == ObjectKind::kLocalEntity || kind == ObjectKind::kLayerEntity;
}

inline bool Ent_IsRemoved(const ENTITY& entity) { return Handle_Kind(entity.handle) == ObjectKind::kRemoved; }
inline bool Ent_IsGlobal(const ENTITY& entity) { return Handle_Kind(entity.handle) == ObjectKind::kEntity; }

/// Whether the entity was made for a client, whose id is its `owner`.
inline bool Ent_HasClient(const ENTITY& entity) { return (entity.eflags & EntState::CLIENT) && entity.owner != 0; }

/// A number that changes whenever records may get new occupants: at a purge that frees any, and at a level change.
uint32_t Ent_PoolEpoch();

/// Holds on to an entity of the pool across a call into a script, which may remove it, load a level or load a game.
class EntityGuard {
public:
    explicit EntityGuard(ENTITY& entity) : entity_(&entity), epoch_(Ent_PoolEpoch()) {}

    /// Whether the pool is still the same, so that the record may be read and a walk of the list may go on from it.
    bool SamePool() const { return epoch_ == Ent_PoolEpoch(); }
    /// Whether the entity is still there.
    bool Alive() const { return SamePool() && !Ent_IsRemoved(*entity_); }

private:
    ENTITY* entity_;
    uint32_t epoch_;
};

}  // namespace tesmar

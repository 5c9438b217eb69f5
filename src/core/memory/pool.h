// Pools of equal records, for entities, particles and lights. A record is on the free list or on the used list.
//
// Removing a record during a frame only marks it; a purge between walks of the used list gives the marked ones back.
// A record is any struct that begins with a handle word and a link, as an ObjectHeader does.
#pragma once

#include <cstdint>
#include <vector>

#include "core/objects/handle.h"

namespace tesmar {

/// The first two words of every record.
struct PoolRecord {
    ObjectHandle handle;
    PoolRecord* next;
};

struct Pool {
    PoolRecord* free = nullptr;
    PoolRecord* used = nullptr;  ///< Newest first.
    uint8_t* base = nullptr;
    uint8_t* end = nullptr;
    uint32_t in_use = 0;
    uint32_t count = 0;
    uint32_t size = 0;
    void** slots = nullptr;  ///< Optional: `count` records by the index of their handles.
    /// For each free record the index of the one before it, so that any of them can be taken at once.
    std::vector<uint32_t> free_links;
};

/// Makes every record free, in array order. The caller has set `base`, `count`, `size` and `slots`.
void Pool_Init(Pool& pool);

/// The first free record, as it was left; null if there is none.
void* Pool_Take(Pool& pool);

/// The record at the handle's index; null unless that is in range and free.
void* Pool_TakeAt(Pool& pool, ObjectHandle handle);

/// Frees a used record, given the one before it (null for the first), and returns the one that followed it.
void* Pool_Release(Pool& pool, void* previous, void* record);

/// Marks a record for the next purge. Its index stays.
void Pool_MarkRemoved(void* record);

/// Frees every marked record and clears its slot.
void Pool_PurgeRemoved(Pool& pool);

/// Gives a record its handle and enters it in the slot of the handle's index; false if there is no such slot.
bool Pool_SetSlot(Pool& pool, void* record, ObjectHandle handle);

/// Empties the slot of the record's index, if it holds this record.
void Pool_ClearSlot(Pool& pool, const void* record);

/// The record that `pointer` points into, or null.
void* Pool_CheckPointer(const Pool& pool, const void* pointer);

/// Whether a record of this pool is on the used list.
bool Pool_IsUsed(const Pool& pool, const void* record);

}  // namespace tesmar

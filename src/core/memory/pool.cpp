// The records' own links run one way. For free records the way back is kept aside, which lets a saved game or a server
// dictate any record without a search.
#include "core/memory/pool.h"

namespace tesmar {
namespace {

// Values of Pool::free_links that are no index.
constexpr uint32_t kFirstFree = 0xFFFFFFFE;
// Pool_TakeAt and Pool_IsUsed rely on this mark alone to tell used records from free ones.
constexpr uint32_t kUsed = 0xFFFFFFFF;

PoolRecord* RecordAt(const Pool& pool, uint32_t index) {
    return reinterpret_cast<PoolRecord*>(pool.base + index * pool.size);
}

// The division rounds down, so a pointer into the middle of a record gives that record's index.
uint32_t IndexOf(const Pool& pool, const void* record) {
    return static_cast<uint32_t>(static_cast<const uint8_t*>(record) - pool.base) / pool.size;
}

// Puts the record at the head of the free list. If 2 was the head and 5 is pushed, free_links[2]
// becomes 5 and free_links[5] becomes kFirstFree.
void PushFree(Pool& pool, uint32_t index) {
    if (pool.free) pool.free_links[IndexOf(pool, pool.free)] = index;
    RecordAt(pool, index)->next = pool.free;
    pool.free = RecordAt(pool, index);
    pool.free_links[index] = kFirstFree;
}

// Unlinks a record from anywhere in the free list; it must be free, as kUsed is no index to
// follow. With 5, 2, 7 in the list, taking 2 links record 5 to 7 and sets free_links[7] to 5.
PoolRecord* TakeFree(Pool& pool, uint32_t index) {
    PoolRecord* record = RecordAt(pool, index);
    const uint32_t previous = pool.free_links[index];
    (previous == kFirstFree ? pool.free : RecordAt(pool, previous)->next) = record->next;
    if (record->next) pool.free_links[IndexOf(pool, record->next)] = previous;

    pool.free_links[index] = kUsed;
    record->next = pool.used;
    pool.used = record;
    ++pool.in_use;
    return record;
}

}  // namespace

void Pool_Init(Pool& pool) {
    if (!pool.base) return;
    pool.end = pool.base + pool.count * pool.size;
    pool.free = pool.used = nullptr;
    pool.in_use = 0;
    pool.free_links.resize(pool.count);
    // Runs backwards because PushFree adds at the head: Pool_Take then hands out index 0 first.
    for (uint32_t index = pool.count; index-- > 0;) {
        PushFree(pool, index);
        if (pool.slots) pool.slots[index] = nullptr;
    }
}

void* Pool_Take(Pool& pool) { return pool.free ? TakeFree(pool, IndexOf(pool, pool.free)) : nullptr; }

void* Pool_TakeAt(Pool& pool, ObjectHandle handle) {
    const uint32_t index = Handle_Index(handle);
    // The size of the table is tested rather than `count`, as it stays 0 in a pool that was never
    // set up.
    return index < pool.free_links.size() && pool.free_links[index] != kUsed ? TakeFree(pool, index) : nullptr;
}

void* Pool_Release(Pool& pool, void* previous, void* record) {
    // Read before PushFree reuses the link. `previous` must be the record just before this one in
    // the used list, or null for the first.
    PoolRecord* next = static_cast<PoolRecord*>(record)->next;
    (previous ? static_cast<PoolRecord*>(previous)->next : pool.used) = next;
    PushFree(pool, IndexOf(pool, record));
    --pool.in_use;
    return next;
}

// The record stays linked in the used list until Pool_PurgeRemoved, so a walk over the list can go
// on past it.
void Pool_MarkRemoved(void* record) {
    ObjectHandle& handle = static_cast<PoolRecord*>(record)->handle;
    handle = Handle_Make(ObjectKind::kRemoved, handle) | (handle & kHandleStatic);
}

void Pool_PurgeRemoved(Pool& pool) {
    PoolRecord* previous = nullptr;
    for (PoolRecord* record = pool.used; record;) {
        if (Handle_Kind(record->handle) == ObjectKind::kRemoved) {
            Pool_ClearSlot(pool, record);
            // `previous` stays, since the record after the released one now follows it.
            record = static_cast<PoolRecord*>(Pool_Release(pool, previous, record));
        } else {
            previous = record;
            record = record->next;
        }
    }
}

bool Pool_SetSlot(Pool& pool, void* record, ObjectHandle handle) {
    if (!pool.slots || Handle_Index(handle) >= pool.count) return false;
    static_cast<PoolRecord*>(record)->handle = handle;
    pool.slots[Handle_Index(handle)] = record;
    return true;
}

void Pool_ClearSlot(Pool& pool, const void* record) {
    const uint32_t index = Obj_IndexOf(record);
    // The slot is cleared only if it still holds this record, not one entered there since.
    if (pool.slots && index < pool.count && pool.slots[index] == record) pool.slots[index] = nullptr;
}

void* Pool_CheckPointer(const Pool& pool, const void* pointer) {
    const auto* byte = static_cast<const uint8_t*>(pointer);
    return byte >= pool.base && byte < pool.end ? RecordAt(pool, IndexOf(pool, pointer)) : nullptr;
}

bool Pool_IsUsed(const Pool& pool, const void* record) {
    // Null needs its own test, because Pool_CheckPointer returns null for it and the comparison
    // would hold. The comparison turns away pointers into the middle of a record.
    return record && Pool_CheckPointer(pool, record) == record && pool.free_links[IndexOf(pool, record)] == kUsed;
}

}  // namespace tesmar

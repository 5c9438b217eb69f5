// Object lists, the typed create that ties a name, a handle and a list together, and finding objects again.
#include "core/objects/object.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/diag/script_errors.h"
#include "core/hooks.h"
#include "core/memory/heap.h"
#include "core/objects/names.h"

namespace tesmar {
namespace {

/// In a definition the name follows the keyword.
constexpr int kNameToken = 2;

// How objects of one kind are found. A function in `lookup` goes before `list`.
struct KindRow {
    const ObjList* list;
    KindLookup lookup;
};
// One row for each value of a handle's top byte, so even a damaged handle cannot index past the
// end.
std::array<KindRow, 256> kinds;

KindRow& RowOf(ObjectKind kind) { return kinds[static_cast<size_t>(kind)]; }

bool IsUnnamed(const char* name) { return !name || name[0] == '\0' || name[0] == '@' || name == std::string_view(" "); }

// While the name is being registered, errors mark the name's token instead of the current one; the
// old setting is put back afterwards.
NameEntry* RegisterDefinedName(const char* name, ObjectKind kind) {
    const int marked_token = std::exchange(script_errors.marked_token, kNameToken);
    NameEntry* entry = ObjName_Add(name, kind).entry;
    script_errors.marked_token = marked_token;
    return entry;
}

/// An object that has lost its name to another must not keep pointing at the registry's copy, which may go first.
void TakeOverName(NameEntry& entry, ObjectHeader* object, ObjectKind kind) {
    if (entry.object) static_cast<ObjectHeader*>(entry.object)->name = kBlankName;
    entry.object = object;
    entry.kind = kind;
    object->name = entry.name;
}

// Null for a kind whose failed search is not reported.
const char* NotFoundTitle(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::kString: return "String -";
        case ObjectKind::kWdlVariable:
        case ObjectKind::kMaterial:
        case ObjectKind::kView: return "Not found - ";
        case ObjectKind::kEntity: return "Object unknown";
        case ObjectKind::kFont: return "Font unknown";
        case ObjectKind::kBmap: return "Bitmap unknown";
        case ObjectKind::kSound: return "Sound/Music";
        case ObjectKind::kText: return "Text unknown";
        case ObjectKind::kPanel: return "Panel unknown";
        default: return nullptr;
    }
}

}  // namespace

const char* Obj_TypeName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::kEntity: return "ENTITY";
        case ObjectKind::kText: return "TEXT";
        case ObjectKind::kString: return "STRING";
        case ObjectKind::kFunction: return "FUNCTION";
        case ObjectKind::kFont: return "FONT";
        case ObjectKind::kEngineVariable: return "VAR";
        case ObjectKind::kBmap: return "BMAP";
        case ObjectKind::kFlags: return "FLAGS";
        case ObjectKind::kSound: return "SOUND";
        case ObjectKind::kPanel: return "PANEL";
        case ObjectKind::kPointer: return "POINTER";
        default: return nullptr;
    }
}

// Rows that still name this list would otherwise send later handle lookups to a destroyed object.
ObjList::~ObjList() {
    for (KindRow& row : kinds) {
        if (row.list == this) row.list = nullptr;
    }
}

// Memory that is already in this list is taken out first and gets a new index. The handle and the
// slot must be set before Attach, which finds the slot through the handle. The list that last
// added an object of a kind answers all later lookups for that kind.
void ObjList::Add(void* memory, ObjectKind kind) {
    Unlink(memory);
    auto* object = static_cast<ObjectHeader*>(memory);
    const uint32_t index = TakeIndex();
    object->handle = Handle_Make(kind, index);
    slots_[index].object = object;
    Attach(object, nullptr);
    ++size_;
    RowOf(kind).list = this;
}

// With a null `previous` the object moves to the front. An object placed after itself would become
// its own successor, hence the first test.
void ObjList::MoveAfter(void* object, void* previous) {
    if (object == previous || !Contains(object)) return;
    Detach(static_cast<ObjectHeader*>(object));
    Attach(static_cast<ObjectHeader*>(object), static_cast<ObjectHeader*>(previous));
}

// Detach reads the back link from the slot, so the slot is emptied only afterwards. Free slots at
// the end are then dropped: with objects at 1 and 3, removing 3 leaves two slots, and the next
// object gets index 2. The object's own handle word is untouched, and Remove still reads it.
bool ObjList::Unlink(void* object) {
    if (!Contains(object)) return false;
    Detach(static_cast<ObjectHeader*>(object));
    slots_[Obj_IndexOf(object)] = {};
    while (!slots_.empty() && !slots_.back().object) slots_.pop_back();
    --size_;
    return true;
}

void ObjList::Remove(void* memory) {
    if (!Unlink(memory)) return;
    auto* object = static_cast<ObjectHeader*>(memory);
    // A layer entity is registered under the address of the record inside it, so the name's copy tells whose it is.
    if (const NameEntry* entry = object->name ? ObjName_Peek(object->name) : nullptr;
        entry && entry->name == object->name) {
        // Removing the entry destroys the string that `name` points at, so the object gets the
        // blank name at once.
        ObjName_Remove(object->name);
        object->name = kBlankName;
    }
    if (!(object->handle & kHandleStatic)) Mem_Free(object);
}

void ObjList::FreeAll() {
    while (Contains(first_)) Remove(first_);
    // Anything left has had its handle overwritten by a script.
    first_ = nullptr;
    size_ = 0;
    slots_ = {};
}

/// A game that keeps creating objects and removing older ones runs through all indices; after that, gaps are filled.
/// There is always one, since the heap holds fewer blocks than there are indices.
uint32_t ObjList::TakeIndex() {
    // Index 0 is never given out: an empty table grows to two slots and returns 1. The last index
    // to come from growing is 0xFFFFF, the largest that fits the mask.
    if (slots_.size() <= kHandleIndexMask) {
        slots_.resize(std::max<size_t>(slots_.size(), 1) + 1);
        return slots_.size() - 1;
    }
    do {
        // The cursor runs from 1 to 0xFFFFF and then back to 1, skipping 0. It goes on from the
        // last index it gave out, so a freed index is not reused at once.
        reuse_cursor_ = reuse_cursor_ % kHandleIndexMask + 1;
    } while (slots_[reuse_cursor_].object);
    return reuse_cursor_;
}

// Objects link only forward; the link back is kept in the slot, which lets Detach work without
// walking the list. A null `previous` means the front.
void ObjList::Attach(ObjectHeader* object, ObjectHeader* previous) {
    object->next = std::exchange(previous ? previous->next : first_, object);
    slots_[Obj_IndexOf(object)].previous = previous;
    if (Contains(object->next)) slots_[Obj_IndexOf(object->next)].previous = object;
}

void ObjList::Detach(ObjectHeader* object) {
    ObjectHeader* previous = slots_[Obj_IndexOf(object)].previous;
    (previous ? previous->next : first_) = object->next;
    if (Contains(object->next)) slots_[Obj_IndexOf(object->next)].previous = previous;
}

// A name that already has an object of this kind yields that object, and nothing is created. With
// static memory the new object takes the name over instead. A name in use for another kind gives
// null.
void* Obj_Create(const char* name, ObjectKind kind, size_t size, ObjList& list, void* static_memory) {
    NameEntry* entry = nullptr;
    if (!IsUnnamed(name)) {
        entry = RegisterDefinedName(name, kind);
        if (!entry) return nullptr;
        if (entry->object && !static_memory) return entry->object;
    }
    auto* object = static_cast<ObjectHeader*>(static_memory ? static_memory : Mem_AllocZero(size, "STC"));
    if (!object) return nullptr;

    object->name = name ? kBlankName : nullptr;
    if (entry) TakeOverName(*entry, object, kind);
    list.Add(object, kind);
    // Add writes the whole handle word, so the flag has to come after it. A panel at index 3 goes
    // from 0x15000003 to 0x15800003; kind and index read the same as before, and Remove will not
    // free the memory.
    if (static_memory) object->handle |= kHandleStatic;
    return object;
}

// A Quill pointer of that name decides the result even when it holds null, and then nothing is
// reported. Otherwise the registry is asked, which reports a wrong kind by itself.
void* Obj_FindByName(std::string_view name, ObjectKind kind, bool report) {
    if (name.empty()) return nullptr;
    if (kind != ObjectKind::kEngineVariable && core_hooks.find_quill_pointer) {
        if (void** global = core_hooks.find_quill_pointer(name)) return *global;
    }
    if (const NameEntry* entry = ObjName_Find(name, kind); entry && entry->object) return entry->object;
    if (report && NotFoundTitle(kind)) Err_Script(NotFoundTitle(kind), name);
    return nullptr;
}

void Obj_SetKindLookup(ObjectKind kind, KindLookup lookup) { RowOf(kind).lookup = lookup; }

// Null if the kind has neither a function nor a list.
void* Obj_ForHandle(ObjectHandle handle) {
    const KindRow& row = RowOf(Handle_Kind(handle));
    if (row.lookup.for_handle) return row.lookup.for_handle(handle);
    return row.list ? row.list->ForIndex(handle) : nullptr;
}

// An object counts as live if its handle leads back to its own address; once its index has gone to
// another object, it does not. Null, a word of kNoHandle and kinds without any lookup cannot be
// checked and count as live.
bool Obj_IsLive(const void* object) {
    const ObjectHandle handle = Obj_Handle(object);
    if (handle == kNoHandle) return true;
    const KindRow& row = RowOf(Handle_Kind(handle));
    if (!row.list && !row.lookup.for_handle) return true;
    return Obj_ForHandle(handle) == object;
}

void* Obj_First(ObjectKind kind) {
    const KindRow& row = RowOf(kind);
    if (row.lookup.first) return row.lookup.first();
    return row.list ? row.list->First() : nullptr;
}

}  // namespace tesmar

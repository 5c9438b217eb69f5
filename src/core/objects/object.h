// The lists of engine objects, one for each kind, and the way from a handle back to its object.
//
// An object is any plain struct that begins with the three words of ObjectHeader. Scripts walk the links, so they stay
// in the objects; the list keeps an index beside them, which makes finding and unlinking take constant time.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/objects/handle.h"

namespace tesmar {

struct ObjectHeader {
    ObjectHandle handle;
    ObjectHeader* next;
    const char* name;  ///< The registry's copy; null or kBlankName for an unnamed object.
};

/// The name of an unnamed object.
inline constexpr char kBlankName[4] = " ";

/// Objects linked newest first, unless their owner moves them. Several kinds may share a list, and then its indices.
class ObjList {
public:
    ObjList() = default;
    ObjList(const ObjList&) = delete;
    ObjList& operator=(const ObjList&) = delete;
    ~ObjList();

    /// Links an object first and gives it a handle with the highest index in use plus one. From then on this is the
    /// list that Obj_ForHandle searches for the kind.
    void Add(void* memory, ObjectKind kind);
    /// Moves an object of the list behind `previous`, or to the front for null. Its handle stays.
    void MoveAfter(void* object, void* previous);
    /// Takes an object out; false if it is not in the list.
    bool Unlink(void* object);
    /// Unlinks an object of the list, unregisters its name and frees it unless it is static.
    void Remove(void* memory);
    /// Removes every object.
    void FreeAll();

    void* First() const { return first_; }
    size_t Size() const { return size_; }
    bool Contains(const void* object) const { return object && ForIndex(Obj_Handle(object)) == object; }
    /// The object with the handle's index, whatever its kind, or null.
    void* ForIndex(ObjectHandle handle) const {
        return Handle_Index(handle) < slots_.size() ? slots_[Handle_Index(handle)].object : nullptr;
    }
    /// The object with exactly this handle, or null.
    void* FindHandle(ObjectHandle handle) const {
        void* object = ForIndex(handle);
        return Obj_Handle(object) == handle ? object : nullptr;
    }

private:
    struct Slot {
        ObjectHeader* object = nullptr;
        ObjectHeader* previous = nullptr;
    };

    uint32_t TakeIndex();
    void Attach(ObjectHeader* object, ObjectHeader* previous);
    void Detach(ObjectHeader* object);

    ObjectHeader* first_ = nullptr;
    size_t size_ = 0;
    std::vector<Slot> slots_;  // By index; the last one is always in use.
    uint32_t reuse_cursor_ = 0;
};

/// An ObjList that knows its record type. A loop over it may remove the object that it is visiting.
template <class T>
class ObjectList : public ObjList {
public:
    class Iterator {
    public:
        explicit Iterator(T* object) : object_(object), next_(Next(object)) {}
        T* operator*() const { return object_; }
        Iterator& operator++() { return *this = Iterator(next_); }
        bool operator==(const Iterator& other) const { return object_ == other.object_; }

    private:
        T* object_;
        T* next_;
    };

    static T* Next(const T* object) {
        return object ? reinterpret_cast<T*>(reinterpret_cast<const ObjectHeader*>(object)->next) : nullptr;
    }
    T* First() const { return static_cast<T*>(ObjList::First()); }
    T* ForIndex(ObjectHandle handle) const { return static_cast<T*>(ObjList::ForIndex(handle)); }
    T* FindHandle(ObjectHandle handle) const { return static_cast<T*>(ObjList::FindHandle(handle)); }
    Iterator begin() const { return Iterator(First()); }
    Iterator end() const { return Iterator(nullptr); }
};

/// Creates a cleared object of `size` bytes, or adopts `static_memory` as it is, and adds it to the list. A name that
/// is null, blank or starts with '@' leaves it unnamed. If an object of this kind has the name already, that one is
/// returned unchanged, unless static memory takes the name over. Null after an error.
void* Obj_Create(const char* name, ObjectKind kind, size_t size, ObjList& list, void* static_memory = nullptr);

/// Obj_Create for a typed list.
template <class T>
T* Obj_Create(const char* name, ObjectKind kind, ObjectList<T>& list, void* static_memory = nullptr) {
    return static_cast<T*>(Obj_Create(name, kind, sizeof(T), list, static_memory));
}

/// The object that a Quill global or the registry has under a name, or null; with `report` that is a script error.
void* Obj_FindByName(std::string_view name, ObjectKind kind, bool report = false);

/// How to find the objects of a kind that does not simply live in an ObjList: the entities.
struct KindLookup {
    void* (*for_handle)(ObjectHandle handle) = nullptr;
    void* (*first)() = nullptr;
};

/// Has Obj_ForHandle and Obj_First call `lookup` for a kind.
void Obj_SetKindLookup(ObjectKind kind, KindLookup lookup);

/// The object that a handle stands for, or null.
void* Obj_ForHandle(ObjectHandle handle);

/// Whether an object is still the one that its handle stands for: false after it was removed, so that a script's stale
/// pointer is refused before it is read further. An object without a handle, or of a kind that cannot be found by
/// handle, passes.
bool Obj_IsLive(const void* object);

/// The first object of the list that holds a kind, or null.
void* Obj_First(ObjectKind kind);

}  // namespace tesmar

// The registry of object names. A name has up to 63 letters, digits, '_' and '+', in any case, and stands for one
// object of one kind. A name that breaks these rules, or is wanted as another kind, is reported as a script error.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/objects/handle.h"

namespace tesmar {

/// Stays where it is until its name is removed.
struct NameEntry {
    const char* name;  ///< As it was first written.
    ObjectKind kind;
    bool used;     ///< Whether a lookup has found it.
    void* object;  ///< Null for a name registered ahead of its object.
};

struct AddedName {
    NameEntry* entry;  ///< Null after an error.
    bool is_new;
};

/// Whether a name that exists with the same kind is reported as "Double definition" too.
enum class NameReuse { kAllow, kReport };

/// Registers a name, or returns the entry that it has.
AddedName ObjName_Add(std::string_view name, ObjectKind kind, void* object = nullptr,
                      NameReuse reuse = NameReuse::kAllow);

/// The entry of a name, or null. Unless the kind is kAny, the entry must have an object, and one of that kind.
NameEntry* ObjName_Find(std::string_view name, ObjectKind kind = ObjectKind::kAny);

/// The entry of a name, or null, without any report and without marking it as used.
NameEntry* ObjName_Peek(std::string_view name);

/// Unregisters a name and leaves its object alone; false if it was not registered.
bool ObjName_Remove(std::string_view name);

/// Bits for ObjName_Clear.
enum : uint32_t {
    kClearScriptNames = 0x8,      ///< All kinds but those below, strings and engine variables.
    kClearResourceNames = 0x100,  ///< Fonts, bitmaps and sounds.
};

/// Unregisters names by kind and leaves their objects alone.
void ObjName_Clear(uint32_t flags);

/// Unregisters every name.
void ObjName_Reset();

}  // namespace tesmar

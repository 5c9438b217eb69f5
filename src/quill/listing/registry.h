// Engine objects that a program defines in place (`PANEL* p = { ... }`), and the engine's functions that make them
// when the module is loaded.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "quill/listing/file_manager.h"
#include "quill/listing/symbol.h"

namespace tesmar::quill {

/// How the engine makes objects of one type. `parse` and `init` return null, or the text of an error.
struct ObjectType {
    /// Makes the object, in the script's zeroed `storage` or elsewhere. Null leaves the pointer on the storage.
    void* (*alloc)(void* storage, const char* name) = nullptr;
    /// Reads a definition: a block with its braces, a string literal with its quotes, or an empty text.
    const char* (*parse)(const char* source, void* object) = nullptr;
    const char* (*init)(void* object) = nullptr;
    int priority = 0;   ///< the pass, 0 to 2, in which objects of this type are made
    uint32_t size = 0;  ///< of the engine's record
};

/// The engine's object types, by the name of their structure.
class Registry {
public:
    /// Enters or replaces a type. False, and nothing is stored, without a name or without any function.
    bool SetType(std::string_view name, const ObjectType& type);
    /// The type of that name, or null.
    const ObjectType* Find(std::string_view name) const;

private:
    std::map<std::string, ObjectType, std::less<>> types_;
};

/// One definition. `pointer` starts out with the address of a static structure; the members that this structure's
/// initial value names are carried over to the object that the engine makes.
struct ObjectDefinition {
    SymbolId pointer{};
    std::string type;    ///< the structure's name; one that the registry lacks is left as the script set it up
    std::string source;  ///< what `ObjectType::parse` gets
    Location location;
};

}  // namespace tesmar::quill

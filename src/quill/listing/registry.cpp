// The table of engine object types.
#include "quill/listing/registry.h"

namespace tesmar::quill {

bool Registry::SetType(std::string_view name, const ObjectType& type) {
    if (name.empty() || !(type.alloc || type.parse || type.init)) return false;
    // Replacing a type assigns to the same map node, so a pointer that `Find` gave out stays valid
    // and shows the new functions.
    types_[std::string(name)] = type;
    return true;
}

const ObjectType* Registry::Find(std::string_view name) const {
    const auto found = types_.find(name);
    return found == types_.end() ? nullptr : &found->second;
}

}  // namespace tesmar::quill

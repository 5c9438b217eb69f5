// Overloads. The first prototype of a name keeps the name; later ones with other parameter types become "name@1",
// "name@2" and so on, and are bound to the engine under those names. A name with one prototype is never entered here.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "quill/listing/type.h"

namespace tesmar::quill {

/// The types of a prototype's parameters or of a call's arguments.
using TypeList = std::vector<Type>;

class PrototypeRegistry {
public:
    bool HasName(std::string_view name) const { return names_.contains(name); }

    /// The internal name of a prototype, which is entered if it is new. The view lives as long as the registry.
    std::string_view Register(std::string_view name, const TypeList& parameters);

    /// The internal name of the prototype that a call uses, or an empty text if none fits. An exact match comes
    /// first, then one that differs only between float and double, then the latest that differs only among long,
    /// fixed, float and double.
    std::string_view Resolve(std::string_view name, TypeList arguments) const;

private:
    struct Overloads {
        std::map<TypeList, std::string> exact;
        std::map<TypeList, std::string_view> numeric;
    };

    std::map<std::string, Overloads, std::less<>> names_;
};

}  // namespace tesmar::quill

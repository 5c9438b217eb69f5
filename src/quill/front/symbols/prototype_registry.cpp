// A call is matched by loosening its argument types step by step. That reaches through pointers: a `long*` fits a
// `float*` overload when there is nothing better.
#include "quill/front/symbols/prototype_registry.h"

namespace tesmar::quill {
namespace {

void ReplaceBase(TypeList& types, Kind from, Kind to) {
    for (Type& type : types) {
        if (type.Base() == from) type = type.WithBase(to);
    }
}

/// The list with one type standing for all four kinds of number.
TypeList NumericClass(TypeList types) {
    for (const Kind kind : {Kind::Double, Kind::Float, Kind::Fixed}) ReplaceBase(types, kind, Kind::Long);
    return types;
}

template <class Map>
std::string_view Lookup(const Map& prototypes, const TypeList& types) {
    const auto found = prototypes.find(types);
    return found == prototypes.end() ? std::string_view() : std::string_view(found->second);
}

}  // namespace

std::string_view PrototypeRegistry::Register(std::string_view name, const TypeList& parameters) {
    Overloads& overloads = names_[std::string(name)];
    const size_t earlier = overloads.exact.size();
    const auto [prototype, is_new] = overloads.exact.try_emplace(parameters, name);
    if (is_new) {
        if (earlier > 0) prototype->second += "@" + std::to_string(earlier);
        overloads.numeric[NumericClass(parameters)] = prototype->second;
    }
    return prototype->second;
}

std::string_view PrototypeRegistry::Resolve(std::string_view name, TypeList arguments) const {
    const auto found = names_.find(name);
    if (found == names_.end()) return {};
    const Overloads& overloads = found->second;
    if (const auto match = Lookup(overloads.exact, arguments); !match.empty()) return match;

    for (Type& type : arguments) {
        if (type.IsArray()) type = type.Pointer();
    }
    ReplaceBase(arguments, Kind::Double, Kind::Float);
    if (const auto match = Lookup(overloads.exact, arguments); !match.empty()) return match;

    ReplaceBase(arguments, Kind::Float, Kind::Double);
    if (const auto match = Lookup(overloads.exact, arguments); !match.empty()) return match;

    return Lookup(overloads.numeric, NumericClass(arguments));
}

}  // namespace tesmar::quill

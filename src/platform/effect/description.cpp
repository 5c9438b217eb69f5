/*
 * Counts the numbers that a type holds and finds a parameter by its exact name.
 */
#include "platform/effect/description.h"

#include <algorithm>

namespace tesmar::fx {

uint64_t Type::Components() const {
    uint64_t each = shape == Shape::Object || shape == Shape::Struct ? 0 : rows * columns;
    for (const Declaration& member : members) each += member.type.Components();
    // A size of 0 counts as one. A structure of float4 a[3] and float b, in an array of 2, holds
    // (12 + 1) * 2 = 26.
    return each * std::max(array_size, 1u);
}

const Parameter* Description::FindParameter(std::string_view name) const {
    const auto found = std::find_if(parameters.begin(), parameters.end(),
                                    [&](const Parameter& parameter) { return parameter.name == name; });
    return found == parameters.end() ? nullptr : &*found;
}

}  // namespace tesmar::fx

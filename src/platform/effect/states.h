// The states that a pass or a sampler can set: their names, their numbers in a compiled effect, and their values.
#pragma once

#include <optional>
#include <string_view>

#include "platform/effect/description.h"

namespace tesmar::fx {

struct StateInfo {
    std::string_view name;
    std::string_view type_name;       ///< "color" is an int that can also be written as a float4
    std::string_view constants = {};  ///< the names of its values: "Name=3 NameOfFour ..."

    uint32_t Operation() const;
    Type ValueType() const;
    bool TakesColor() const { return type_name == "color"; }

    /// Whether it loads shader registers, and so takes any number of values.
    bool LoadsRegisters() const;

    /// Whether it may stand in a sampler_state block.
    bool BelongsToSampler() const;

    /// The largest stage, light or register that it can address.
    uint32_t MaxIndex() const;

    std::optional<uint32_t> FindConstant(std::string_view constant) const;
};

/// The state with that Operation().
const StateInfo& StateFor(uint32_t operation);

/// The state of that name, in any case, or null.
const StateInfo* FindState(std::string_view name);

}  // namespace tesmar::fx

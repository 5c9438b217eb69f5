// The variables of WDL scripts: a header followed by any number of elements, three for a plain variable.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/var.h"
#include "core/objects/handle.h"

namespace tesmar {

/// The top byte of a variable's header word.
enum class VarClass : uint8_t {
    kPlain = 0x02,
    kInfo = 0x03,    ///< VAR_INFO
    kNoSave = 0x12,  ///< VAR_NSAVE
    kLocal = 0x13,
};

/// The bits of the header word that tell the classes apart. A saved game restores no variable that has either.
inline constexpr uint32_t kVarInfoBit = 0x01000000;
inline constexpr uint32_t kVarNoSaveBit = 0x10000000;

inline constexpr int kLocalVariableCount = 256;

struct WdlVariable {
    uint32_t header;  ///< The class, and an index where a handle has one.
    WdlVariable* next;
    const char* name;
    var count;

    /// The elements, which follow the record.
    std::span<var> Values() { return {reinterpret_cast<var*>(this + 1), static_cast<size_t>(Var_ToInt(count))}; }
};
static_assert(sizeof(WdlVariable) == 16);

struct DefinedVariable {
    bool ok;
    WdlVariable* variable;  ///< Null when the name is that of an engine variable.
};

/// Defines a variable of `count` elements and gives the first ones the `values`. A variable of the same size, or an
/// engine variable, that has the name already just takes the values; anything else of that name is "Twice defined".
DefinedVariable Var_Define(std::string_view name, int count, VarClass var_class = VarClass::kPlain,
                           std::span<const var> values = {});

/// Defines _loc255 down to _loc0 and returns the last, from which the links lead through the others in rising order.
WdlVariable* Var_CreateLocals();

/// The newest variable, from which the links lead through all others.
WdlVariable* Var_First();

/// The variable with an index, from 1, or null.
WdlVariable* Var_ForIndex(uint32_t index);

/// Unregisters and frees every variable.
void Var_FreeAll();

}  // namespace tesmar

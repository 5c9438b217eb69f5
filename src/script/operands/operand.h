// Operands: what a number, a name or `object.field` stands for in a script. The compilers, panel elements and plugins
// all resolve names here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "script/operands/field_table.h"

namespace tesmar {

inline constexpr uint32_t kOperandIndirect = 0x1;  ///< the value lies at `*address` plus `field_offset`
inline constexpr uint32_t kOperandObject = 0x40;   ///< the value is the object itself
inline constexpr uint32_t kOperandReadOnly = 0x100;
inline constexpr uint32_t kOperandWarnOnWrite = 0x200;
inline constexpr uint32_t kOperandPointer = 0x1000;  ///< `address` is the variable of a POINTER

/// A resolved operand. Plugins of the older generation see the first five words.
struct WdlOperand {
    void* address = nullptr;  ///< of the value or its pointer variable; an object stands here itself; null for a number
    WdlType value_type = WdlType::kAny;
    int32_t constant = 0;  ///< the number, the object, or a flag's mask
    int32_t field_offset = 0;
    uint32_t flags = 0;
    void* object = nullptr;  ///< whose value it is, when that is known at compile time
    WdlType object_type = WdlType::kAny;

    /// Whether the value is `constant`, rather than something in memory.
    bool IsConstant() const { return !address || (flags & kOperandObject); }
};

/// Resolves a number, a name or `object.field`, replacing DEFINEs. `expected` is checked unless it is `kAny`; where a
/// function is expected, an unknown name declares one. With `report`, a failure is a script error.
std::optional<WdlOperand> Wdl_ParseParameter(std::string_view text, WdlType expected, bool report);

/// Resolves a name for a plugin. From `warn_level` 3 on, the first unknown name of a run raises error 1525.
std::optional<WdlOperand> Wdl_OperandForPlugin(std::string_view name);

/// Has the next unknown name reported again.
void Wdl_ResetPluginReport();

}  // namespace tesmar

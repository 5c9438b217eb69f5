// Field tables: how `object.field` in a script maps to a place in the object's record. The owner of a record supplies
// its table at start-up:
//
//     constexpr WdlFieldDesc kPanelFields[] = {
//         VarField("POS_X", offsetof(PANEL, pos_x)),
//         FlagField("SHOW", offsetof(PANEL, flags), SHOW),
//     };
//     Wdl_SetFieldTable(WdlType::kPanel, kPanelFields);
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/text.h"

namespace tesmar {

struct STRING;

/// The type of a value in WDL. Object types have the kind code of their handles.
enum class WdlType : int32_t {
    kAny = 0,
    kString = 2,
    kVariable = 3,
    kEntity = 4,
    kFunction = 6,
    kEngineVariable = 9,
    kFont = 11,
    kBmap = 12,
    kMaterial = 13,
    kSound = 14,
    kText = 20,
    kPanel = 21,
    kView = 22,
    kPointer = 30,
    kNumber = 31,
    kFlag = 32,
};

inline constexpr uint32_t kFieldReadOnly = 0x1;
inline constexpr uint32_t kFieldIndexed = 0x8;  ///< the name is a prefix, followed by an element number from 1

struct WdlFieldDesc {
    const char* name;
    uint32_t place;  ///< byte offset in the record
    WdlType type;
    uint32_t sub;  ///< kField...
    uint32_t mask_or_count;
};

/// A field that holds a `var`.
constexpr WdlFieldDesc VarField(const char* name, size_t place) {
    return {name, static_cast<uint32_t>(place), WdlType::kNumber, 0, 0};
}

/// The fields `prefix`1 to `prefix``count`, consecutive `var`s.
constexpr WdlFieldDesc ArrayField(const char* prefix, size_t place, uint32_t count) {
    return {prefix, static_cast<uint32_t>(place), WdlType::kNumber, kFieldIndexed, count};
}

/// The bits `mask` of a flags word.
constexpr WdlFieldDesc FlagField(const char* name, size_t place, uint32_t mask) {
    return {name, static_cast<uint32_t>(place), WdlType::kFlag, 0, mask};
}

/// A field that points to an object or function.
constexpr WdlFieldDesc PointerField(const char* name, size_t place, WdlType type) {
    return {name, static_cast<uint32_t>(place), type, 0, 0};
}

/// The same field, closed to assignments.
constexpr WdlFieldDesc ReadOnly(WdlFieldDesc field) {
    field.sub |= kFieldReadOnly;
    return field;
}

/// The field of a table that has this name in any case, or null.
inline const WdlFieldDesc* Wdl_FindField(std::span<const WdlFieldDesc> fields, std::string_view name) {
    const auto found =
        std::ranges::find_if(fields, [&](const WdlFieldDesc& field) { return Str_EqualNoCase(field.name, name); });
    return found != fields.end() ? &*found : nullptr;
}

/// Sets the fields of objects of `type`. The table must be static; its first match for a word wins.
void Wdl_SetFieldTable(WdlType type, std::span<const WdlFieldDesc> fields);

/// The fields of objects of `type`; empty when the type has none.
std::span<const WdlFieldDesc> Wdl_FieldTable(WdlType type);

}  // namespace tesmar

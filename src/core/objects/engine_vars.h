// The predefined engine variables, made from the list in interface/variables.txt.
//
// Engine code names them in lower case: `ev::warn_level`, `ev::screen_size.x`. The three that a Quill program shares
// with the hit record are pointers, since their storage depends on the language: `*ev::target`, `ev::normal->z` and
// `*ev::tex_color`.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>

#include "base/var.h"

namespace tesmar {

/// Bits of EngVar::flags.
enum : uint32_t {
    kEngVarUnsaved = 0x4,
    kEngVarReadOnly = 0x8,      ///< WDL refuses an assignment.
    kEngVarWarnOnWrite = 0x10,  ///< WDL compiles an assignment, with a message.
    kEngVarVector = 0x20,
};

/// Every variable has three values, whatever its type.
struct EngVar {
    const char* name;
    union {
        var values[3];
        VECTOR vector;
        ANGLE angle;
        COLOR color;
    };
    EngVar* next;  ///< The record before it in the list.
    uint32_t flags;
};
static_assert(sizeof(EngVar) == 24);

/// A variable's place in the list, which is also its word in the engine variable block.
namespace ev_index {
enum : int {
#define TESMAR_VARIABLE(name, ...) name,
#include "generated/variables.inc"
    kCount
};
}  // namespace ev_index

namespace ev_storage {

extern EngVar records[ev_index::kCount];
extern VECTOR* target;
extern VECTOR* normal;
extern COLOR* tex_color;

template <int index, class T>
constexpr auto& Of() {
    if constexpr (index == ev_index::target) {
        return target;
    } else if constexpr (index == ev_index::normal) {
        return normal;
    } else if constexpr (index == ev_index::tex_color) {
        return tex_color;
    } else if constexpr (std::is_same_v<T, VECTOR>) {
        return records[index].vector;
    } else if constexpr (std::is_same_v<T, ANGLE>) {
        return records[index].angle;
    } else if constexpr (std::is_same_v<T, COLOR>) {
        return records[index].color;
    } else {
        return records[index].values[0];
    }
}

}  // namespace ev_storage

namespace ev {
#define TESMAR_VARIABLE(name, Type, ...) inline constexpr auto& name = ev_storage::Of<ev_index::name, Type>();
#include "generated/variables.inc"
}  // namespace ev

/// Every record, in list order.
inline std::span<EngVar> EngVar_Records() { return ev_storage::records; }

/// Gives every variable its default.
void EngVar_SetDefaults();

/// Gives every variable its default, registers its name and enters its address in the engine variable block. The start
/// mode must be known by now. False if a name is taken.
bool EngVar_RegisterAll();

/// Whether the variables are registered.
bool EngVar_Registered();

/// Unregisters the names. The values stay readable.
void EngVar_FreeAll();

/// Whether `warn_level` is at least the given whole number.
inline bool EngVar_WarnLevel(int level) { return ev::warn_level >= Var_FromInt(level); }

}  // namespace tesmar

// Operand resolution and the field tables: see operand.h and field_table.h.
#include "script/operands/operand.h"

#include <array>
#include <string>
#include <utility>

#include "base/text.h"
#include "core/diag/errors.h"
#include "core/diag/script_errors.h"
#include "core/objects/engine_vars.h"
#include "core/objects/names.h"
#include "core/objects/variables.h"
#include "script/events/event_slots.h"
#include "script/function.h"
#include "script/operands/pointers.h"
#include "script/run/calls.h"
#include "script/text/defines.h"
#include "script/text/reader.h"

namespace tesmar {
namespace {

// Turns the text of a script parameter into a WdlOperand, which says where a value lies or holds
// it as a constant. Resolve replaces DEFINEs, picks out numbers, splits `object.field` at the
// first point and passes the parts to Wdl_ResolveName or Wdl_ResolveObjectField;
// Wdl_ParseParameter then checks the type of the result. Fields come from tables that
// Wdl_SetFieldTable stores per type, so a table has to be set before names that use its fields are
// resolved. Plugins enter through Wdl_OperandForPlugin, which has its own way of reporting.
constexpr size_t kNameLimit = 64;

// Indexed by the type's code. The highest is kFlag = 32, which makes 33 slots; a type with a
// higher code needs a larger array. Slots that were never set hold empty spans.
std::array<std::span<const WdlFieldDesc>, static_cast<size_t>(WdlType::kFlag) + 1> field_tables;
bool plugin_was_told = false;

WdlType TypeOf(const NameEntry& entry) {
    return entry.kind == ObjectKind::kLayerEntity ? WdlType::kEntity : static_cast<WdlType>(entry.kind);
}

std::string_view TypeName(WdlType type) {
    const bool is_number = type == WdlType::kNumber || type == WdlType::kVariable;
    return type == WdlType::kAny ? "NULL" : is_number ? "VAR" : Str_View(Obj_TypeName(static_cast<ObjectKind>(type)));
}

// A name that is registered but has no object counts as not found. A hit marks the entry as used,
// even if the caller then fails on the field.
const NameEntry* FindObject(std::string_view name) {
    NameEntry* entry = ObjName_Peek(name);
    if (!entry || !entry->object) return nullptr;
    entry->used = true;
    return entry;
}

uint32_t WriteRestrictions(const EngVar& variable) {
    return (variable.flags & kEngVarReadOnly ? kOperandReadOnly : 0) |
           (variable.flags & kEngVarWarnOnWrite ? kOperandWarnOnWrite : 0);
}

WdlOperand Constant(WdlType type, int32_t value) {
    return {.value_type = type, .constant = value, .flags = kOperandReadOnly};
}

WdlOperand ObjectOperand(void* object, WdlType type) {
    WdlOperand operand{.value_type = WdlType::kNumber, .object = object, .object_type = type};
    // The operand of a POINTER has the type of the target but the address of the pointer's
    // variable, so it stands for whatever that variable holds when the operand is read.
    if (type == WdlType::kPointer) {
        const auto& pointer = *static_cast<POINTER*>(object);
        operand.address = pointer.variable;
        operand.value_type = operand.object_type = pointer.type;
        operand.flags = kOperandPointer;
    } else if (type == WdlType::kEngineVariable) {
        operand.address = static_cast<EngVar*>(object)->values;
        operand.flags = WriteRestrictions(*static_cast<EngVar*>(object));
    } else if (type == WdlType::kVariable) {
        operand.address = static_cast<WdlVariable*>(object)->Values().data();
    } else {
        operand.address = object;
        operand.value_type = type;
        operand.constant = Script_Value(object);
        operand.flags = kOperandObject;
    }
    return operand;
}

// The order settles which meaning of a name wins: an object hides an event slot, and both hide an
// input state. Where a function is expected, Func_Declare also comes before the input states. NULL
// takes on the expected type, so it passes the type check in Wdl_ParseParameter.
std::optional<WdlOperand> Wdl_ResolveName(const std::string& name, WdlType expected, bool report) {
    if (Str_EqualNoCase(name, "NULL")) return Constant(expected, 0);
    if (const NameEntry* entry = FindObject(name)) return ObjectOperand(entry->object, TypeOf(*entry));
    if (void** slot = Event_SlotByName(name)) return WdlOperand{.address = slot, .value_type = WdlType::kFunction};
    if (expected == WdlType::kFunction) {
        if (void* function = Func_Declare(name.c_str())) return ObjectOperand(function, WdlType::kFunction);
    }
    if (var* input = Input_StateByName(name)) {
        return WdlOperand{.address = input, .value_type = WdlType::kNumber, .flags = kOperandWarnOnWrite};
    }
    if (report) Err_Script(kParameterUnknown, name);
    return std::nullopt;
}

/// The field that a word names, with the place of the chosen element for an indexed one.
std::optional<WdlFieldDesc> FindField(std::span<const WdlFieldDesc> table, std::string_view word) {
    // The entry is copied, because the place of an indexed field is changed below and the table
    // must stay as it is. For a prefix `SKILL` at place 100, `SKILL3` is element 2 counted from
    // zero, and its place becomes 100 + 2 * sizeof(var).
    for (WdlFieldDesc field : table) {
        if (!(field.sub & kFieldIndexed)) {
            if (Str_EqualNoCase(word, field.name)) return field;
        } else if (Str_StartsWith(word, field.name)) {
            const auto element = Wdl_ElementNumber(word, Str_View(field.name).size(), field.mask_or_count);
            // A prefix that matches ends the search, with or without a valid number. A plain field
            // whose name begins with that prefix therefore has to stand before it in the table.
            if (!element) break;
            field.place += *element * sizeof(var);
            return field;
        }
    }
    return std::nullopt;
}

// The place counts from the start of the WdlVariable, so the limit is the size of the object
// itself plus the bytes of its values. A variable with few values has fewer valid fields than the
// table lists.
bool VariableHolds(WdlVariable& variable, const WdlFieldDesc& field) {
    return field.place < sizeof variable + variable.Values().size_bytes();
}

std::optional<WdlOperand> Wdl_ResolveObjectField(const std::string& name, const std::string& word, bool report) {
    const NameEntry* entry = FindObject(name);
    const auto* pointer = entry && entry->kind == ObjectKind::kPointer ? static_cast<POINTER*>(entry->object) : nullptr;
    const WdlType type = pointer ? pointer->type : entry ? TypeOf(*entry) : WdlType::kAny;
    const auto table = Wdl_FieldTable(type);
    const auto field = FindField(table, word);
    if (!field) {
        // Without a table the object's name is to blame, since it is unknown or its type has no
        // fields; otherwise the word after the point is.
        if (report) Err_Script(kParameterUnknown, table.empty() ? name : word, table.empty() ? "Keyword" : "Parameter");
        return std::nullopt;
    }
    if (type == WdlType::kVariable && !VariableHolds(*static_cast<WdlVariable*>(entry->object), *field)) {
        if (report) Err_Script(kOutOfRange, name, word);
        return std::nullopt;
    }

    WdlOperand operand{
        .value_type = field->type, .field_offset = static_cast<int32_t>(field->place), .object_type = type};
    if (field->type == WdlType::kFlag) operand.constant = static_cast<int32_t>(field->mask_or_count);
    if (field->sub & kFieldReadOnly) operand.flags |= kOperandReadOnly;
    if (type == WdlType::kEngineVariable) operand.flags |= WriteRestrictions(*static_cast<EngVar*>(entry->object));
    // The target of a POINTER is not known yet, so the offset is left to be added at run time. For
    // a field at place 16, a POINTER gives its variable and offset 16, while a record at 1000
    // gives address 1016. `field_offset` is 16 in both cases, so only an operand with
    // kOperandIndirect may have it added.
    if (pointer) {
        operand.address = pointer->variable;
        operand.flags |= kOperandIndirect;
    } else {
        operand.object = entry->object;
        operand.address = static_cast<std::byte*>(entry->object) + field->place;
    }
    return operand;
}

std::optional<WdlOperand> Resolve(const std::string& written, WdlType expected, bool report) {
    const std::string text = Def_Lookup(written.c_str());
    // Numbers are tested before the split, or the point in `1.5` would be taken for the start of a
    // field. A number also serves where a flag is expected.
    if (Str_IsNumber(text)) {
        return Constant(expected == WdlType::kFlag ? expected : WdlType::kNumber, Wdl_LiteralValue(text.c_str()));
    }
    const size_t point = text.find('.');
    const bool has_field = point != std::string::npos;
    // The halves are looked up again, because the first lookup saw only the whole text: a DEFINE
    // may stand for the object, the field or both together.
    const std::string name = has_field ? Def_Lookup(text.substr(0, point).c_str()) : text;
    const std::string word = has_field ? Def_Lookup(text.substr(point + 1).c_str()) : "";
    if (name.size() >= kNameLimit || word.size() >= kNameLimit) {
        if (report) Err_Script(kStringLength, text.substr(0, kNameLimit));
        return std::nullopt;
    }
    return has_field ? Wdl_ResolveObjectField(name, word, report) : Wdl_ResolveName(name, expected, report);
}

}  // namespace

void Wdl_SetFieldTable(WdlType type, std::span<const WdlFieldDesc> fields) {
    // `at` throws for a type beyond the table. Only the span is stored, not the entries.
    field_tables.at(static_cast<size_t>(type)) = fields;
}

std::span<const WdlFieldDesc> Wdl_FieldTable(WdlType type) {
    const auto index = static_cast<size_t>(type);
    return index < field_tables.size() ? field_tables[index] : std::span<const WdlFieldDesc>{};
}

// Types must match exactly. Variables and engine variables resolve to kNumber, so a caller that
// wants either asks for kNumber; a flag field does not pass as a number.
std::optional<WdlOperand> Wdl_ParseParameter(std::string_view text, WdlType expected, bool report) {
    const auto operand = Resolve(std::string(text), expected, report);
    if (!operand || expected == WdlType::kAny || expected == operand->value_type) return operand;
    if (report) Err_Script(kWrongType, text, TypeName(expected), TypeName(operand->value_type));
    return std::nullopt;
}

std::optional<WdlOperand> Wdl_OperandForPlugin(std::string_view name) {
    // An element number out of range is reported even when nothing else is.
    const int errors = script_errors.count;
    // kAny accepts every type and also keeps Func_Declare out of the lookup, so a plugin's unknown
    // name does not declare a function.
    const auto operand = Wdl_ParseParameter(name, WdlType::kAny, false);
    script_errors.count = errors;
    // The exchange stands last, so that a failure below that warn level does not use up the one
    // report.
    if (!operand && EngVar_WarnLevel(3) && !std::exchange(plugin_was_told, true))
        Err_Raise(kErrObjectNotAvailable, name);
    return operand;
}

void Wdl_ResetPluginReport() { plugin_was_told = false; }

}  // namespace tesmar

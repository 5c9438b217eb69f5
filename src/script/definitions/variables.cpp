// The definitions of variables and strings, and the fields that scripts can name on them.
#include "core/objects/variables.h"

#include <vector>

#include "base/text.h"
#include "core/diag/script_errors.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "script/definitions/language.h"
#include "script/operands/field_table.h"
#include "script/text/reader.h"

namespace tesmar {
namespace {

// Registers the script statements that create variables and strings, and the tables that map field
// names to byte offsets in those objects. A definition handler takes its parameters strictly in
// order: the name, then a size if there is one, then initial values. It peeks before it consumes,
// since the kind of the next token decides which form of the statement is being read. Nothing is
// kept here between statements; the objects are made by Var_Define and the Str_New calls.
constexpr int32_t kPlainElements = 3;
constexpr size_t kMaxInitialValues = 499;

// Both helpers yield byte offsets for a field table. The elements of a WdlVariable lie directly
// behind the struct, so Element(2) is two vars past its end.
constexpr size_t Value(size_t index) { return offsetof(EngVar, values) + index * sizeof(var); }
constexpr size_t Element(size_t index) { return sizeof(WdlVariable) + index * sizeof(var); }

// clang-format off
constexpr WdlFieldDesc kEngineVariableFields[] = {
    VarField("VAL", Value(0)),
    VarField("X", Value(0)), VarField("PAN", Value(0)),  VarField("BLUE", Value(0)),
    VarField("Y", Value(1)), VarField("TILT", Value(1)), VarField("GREEN", Value(1)),
    VarField("Z", Value(2)), VarField("ROLL", Value(2)), VarField("RED", Value(2)),
};

// Several names share one element, so X, PAN and BLUE are the same storage: a colour is stored as
// blue, green, red.
constexpr WdlFieldDesc kVariableFields[] = {
    ReadOnly(VarField("length", offsetof(WdlVariable, count))),
    FlagField("info", offsetof(WdlVariable, header), kVarInfoBit),
    FlagField("nsave", offsetof(WdlVariable, header), kVarNoSaveBit),
    VarField("X", Element(0)), VarField("PAN", Element(0)),  VarField("BLUE", Element(0)),
    VarField("Y", Element(1)), VarField("TILT", Element(1)), VarField("GREEN", Element(1)),
    VarField("Z", Element(2)), VarField("ROLL", Element(2)), VarField("RED", Element(2)),
    VarField("W", Element(3)), VarField("A", Element(3)),
};
// clang-format on

constexpr WdlFieldDesc kStringFields[] = {FlagField("INVISIBLE", offsetof(STRING, flags), kStringInvisible)};

// An unreadable size and one below 1 both come back empty, but only the latter is reported here: 0
// is an error, 1 passes.
std::optional<int32_t> GetSize(const char* name) {
    const auto size = Wdl_GetParamInteger();
    if (!size || *size >= 1) return size;
    Err_Script(kOutOfRange, name);
    return std::nullopt;
}

std::vector<var> GetArrayValues(const char* name, size_t count) {
    std::vector<var> values;
    // Runs until no parameter is left, so surplus values are consumed and reported one by one.
    // With a count of 2 and the values 5, 6, 7, it keeps 5 and 6 and reports 7.
    while (Wdl_PeekParam()) {
        // A value that cannot be read becomes 0 and still takes its place, so later values keep
        // their index.
        const var value = Wdl_GetNumber().value_or(0);
        if (values.size() < count && values.size() < kMaxInitialValues) {
            values.push_back(value);
        } else {
            Err_Script(kSyntaxError, name, "too many elements");
        }
    }
    return values;
}

/// VAR name [= value];  or  VAR name[count] [= value, ...];
template <VarClass var_class>
WdlResult Wdl_DefineVar() {
    const auto name = Wdl_GetParam();
    if (!name) return WdlResult::kFailed;
    std::optional<int32_t> count = kPlainElements;
    std::vector<var> values;
    if (const auto next = Wdl_PeekParam(); next && next->kind == TokenKind::kIndex) {
        count = GetSize(name->text);
        if (!count) return WdlResult::kFailed;
        // GetSize has ruled out counts below 1, so the conversion to size_t cannot turn a negative
        // count into a huge limit.
        values = GetArrayValues(name->text, *count);
    } else if (next) {
        // Only one value is read for a plain variable, yet it still gets three elements.
        values.push_back(Wdl_GetNumber().value_or(0));
    }
    return Var_Define(name->text, *count, var_class, values).ok ? WdlResult::kHandled : WdlResult::kFailed;
}

STRING* NewString(const char* name) {
    const auto next = Wdl_PeekParam();
    if (!next) return Str_NewEmpty(name);
    const bool is_literal = next->kind == TokenKind::kString;
    // Only an unquoted number is a size: 80 asks for a size of 80, while "80" in quotes is text.
    // The token has only been peeked at, so GetSize can still read it.
    if (!is_literal && Str_IsNumber(next->text, true)) {
        const auto size = GetSize(name);
        return size ? Str_New(nullptr, name, *size) : nullptr;
    }
    Wdl_NextParam();
    // An unquoted NULL means empty text; in quotes it stays the word itself.
    return Str_New(!is_literal && Str_EqualNoCase(next->text, "NULL") ? "" : next->text, name);
}

/// STRING name [= "text"];  or  STRING name[size];
WdlResult Wdl_DefineString() {
    const auto name = Wdl_GetParam();
    return name && NewString(name->text) ? WdlResult::kHandled : WdlResult::kFailed;
}

}  // namespace

void Wdl_AddVariableKeywords() {
    Wdl_AddStatementKeyword("VAR", Wdl_DefineVar<VarClass::kPlain>);
    Wdl_AddStatementKeyword("VAR_INFO", Wdl_DefineVar<VarClass::kInfo>);
    Wdl_AddStatementKeyword("VAR_NSAVE", Wdl_DefineVar<VarClass::kNoSave>);
    Wdl_AddStatementKeyword("STRING", Wdl_DefineString);
    Wdl_SetFieldTable(WdlType::kEngineVariable, kEngineVariableFields);
    Wdl_SetFieldTable(WdlType::kVariable, kVariableFields);
    Wdl_SetFieldTable(WdlType::kString, kStringFields);
}

}  // namespace tesmar

// How a definition names the value of an element: a number, a variable, `object.field`, a STRING, or in a compiled
// program a global, `*pointer` or an element of an array.
#include "ui/panel/var_ref_parse.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "base/text.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "script/compiled_program.h"
#include "script/operands/operand.h"
#include "script/text/params.h"

namespace tesmar {
namespace {

/// What an unknown name points at while warnings are few: it reads 0, and the write of a slider is harmless.
var unresolved_zero = 0;

bool StartsAsNumber(std::string_view text) {
    return !text.empty() && (text[0] == '-' || std::isdigit(static_cast<unsigned char>(text[0])));
}

bool IsString(const void* object) { return Str_List().Contains(static_cast<const STRING*>(object)); }

std::optional<bool> ParseCompiled(VarRef& ref, std::string_view text, int32_t index) {
    const CompiledProgram* program = Script_Program();
    if (!program) return std::nullopt;
    if (StartsAsNumber(text)) {
        ref.flags = kRefConstant;
        ref.address = reinterpret_cast<void*>(
            static_cast<intptr_t>(Var_FromFloat(std::strtod(std::string(text).c_str(), nullptr))));
        return true;
    }
    const bool through_pointer = text.starts_with('*');
    if (through_pointer) text.remove_prefix(1);
    const auto variable = program->FindVariable(std::string(text).c_str());
    if (!variable) return std::nullopt;
    if (through_pointer || variable->is_pointer) {
        ref.address = variable->address;
        ref.offset = index * static_cast<int32_t>(sizeof(var));
        ref.flags = kRefIndirect;
        if (!through_pointer && IsString(variable->Target())) ref.flags |= kRefString;
        return true;
    }
    ref.address = static_cast<std::byte*>(variable->address) + index * sizeof(var);
    return true;
}

bool ParseWdl(VarRef& ref, const std::string& text, int32_t index) {
    const bool strict = EngVar_WarnLevel(2);
    const auto operand = Wdl_ParseParameter(text, WdlType::kAny, strict);
    if (!operand) {
        if (strict) return false;
        VarRef_Set(ref, &unresolved_zero);
        return true;
    }
    if (operand->object_type == WdlType::kString && IsString(operand->object) && operand->IsConstant()) {
        VarRef_Set(ref, operand->object);
        ref.flags = kRefString;
        return true;
    }
    if (operand->IsConstant()) {
        // The reference points into itself, at the number or the object that the name stands for.
        VarRef_Set(ref, &ref.constant);
        ref.constant = operand->constant;
        return true;
    }
    if (operand->flags & kOperandIndirect) {
        ref = {.offset = operand->field_offset, .constant = 0, .address = operand->address, .flags = kRefIndirect};
        return true;
    }
    VarRef_Set(ref, static_cast<std::byte*>(operand->address) + index * sizeof(var));
    return true;
}

}  // namespace

bool VarRef_Parse(VarRef& ref) {
    const auto param = Wdl_GetParam();
    if (!param) return false;
    const std::string text = param->text;
    const int32_t index = Wdl_GetOptionalIndex().value_or(0);
    ref = {};
    if (const auto compiled = ParseCompiled(ref, text, index)) return *compiled;
    return ParseWdl(ref, text, index);
}

}  // namespace tesmar

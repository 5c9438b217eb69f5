// var_for_name, with which a Quill program can offer a console: it reads and sets global variables by name.
#include <cstdlib>

#include "base/text.h"
#include "core/objects/strings.h"
#include "core/state.h"
#include "generated/api/diagnostics.h"
#include "script/compiled_program.h"

namespace tesmar::api {
namespace {

STRING* AsString(const CompiledVariable& variable) {
    return std::string_view(variable.type_name) == "STRING" ? static_cast<STRING*>(variable.Target()) : nullptr;
}

/// Calls `use` with the variable's number in its own type; not at all for a structure.
void VisitNumber(const CompiledVariable& variable, auto use) {
    void* number = variable.Target();
    switch (variable.type) {
        case CompiledType::kChar: return use(*static_cast<int8_t*>(number));
        case CompiledType::kShort: return use(*static_cast<int16_t*>(number));
        case CompiledType::kLong:
        case CompiledType::kVar: return use(*static_cast<int32_t*>(number));
        case CompiledType::kFloat: return use(*static_cast<float*>(number));
        case CompiledType::kDouble: return use(*static_cast<double*>(number));
        case CompiledType::kOther: return;
    }
}

void Assign(const CompiledVariable& variable, const std::string& text) {
    if (STRING* string = AsString(variable)) {
        String_SetText(string, text);
        return Str_MarkChanged(string);
    }
    const double value = std::strtod(text.c_str(), nullptr);
    VisitNumber(variable, [&]<class Number>(Number& number) {
        if constexpr (std::is_floating_point_v<Number>) {
            number = static_cast<Number>(value);
        } else {
            number = variable.type == CompiledType::kVar ? Var_FromFloat(value) : Int_Truncate(value);
        }
    });
}

std::string ValueText(const CompiledVariable& variable) {
    if (const STRING* string = AsString(variable)) return std::string(Str_View(string->text));
    std::string text;
    VisitNumber(variable, [&]<class Number>(Number number) {
        if constexpr (std::is_floating_point_v<Number>) {
            text = Str_Format("%f", number);
        } else {
            text =
                variable.type == CompiledType::kVar ? Str_Format("%.3f", Var_ToDouble(number)) : std::to_string(number);
        }
    });
    return text;
}

}  // namespace

void* var_for_name(const void* command) {
    constexpr char kSeparators[] = " =";
    const char* characters = Str_Arg(command);
    if (!characters || !Engine_InMode(MODE_QUILL) || !Script_Program()) return nullptr;

    const std::string text = characters;
    const size_t name_end = text.find_first_of(kSeparators);
    const std::optional<CompiledVariable> variable = Script_Program()->FindVariable(text.substr(0, name_end).c_str());
    if (!variable || !Ptr_IsValid(variable->Target())) return nullptr;

    if (const size_t value = text.find_first_not_of(kSeparators, name_end); value != text.npos) {
        Assign(*variable, text.substr(value));
    } else if (Str_IsString(command)) {
        auto* answer = static_cast<STRING*>(const_cast<void*>(command));
        String_SetText(answer, text + " = " + ValueText(*variable));
        Str_MarkChanged(answer);
    }
    return variable->Target();
}

}  // namespace tesmar::api

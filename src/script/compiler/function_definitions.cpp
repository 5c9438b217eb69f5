// The top-level statements about functions: definitions, declarations, and the assignment of a function to an event.
#include <memory>

#include "core/diag/script_errors.h"
#include "core/script_api.h"
#include "script/compiler/body_compiler.h"
#include "script/definitions/language.h"
#include "script/events/event_slots.h"
#include "script/function.h"
#include "script/text/defines.h"
#include "script/text/reader.h"

namespace tesmar {
namespace {

/// The function whose body is being read.
struct OpenFunction {
    // Refers to the lasting record, which stays valid after the OpenFunction is gone.
    ScriptFunction& record;
    BodyCompiler compiler;
};

// Set by DefineFunction and emptied by Abandon. The block's callbacks use it without a test, so
// they may run only in between.
std::unique_ptr<OpenFunction> open_function;

// Without End, the compiled statements are dropped and the record keeps the body it had. The
// parameter names go too, so that they don't reach into the next function.
void Abandon() {
    open_function.reset();
    Def_FreeLocal();
}

void End() {
    // The body is handed over first, since the test below looks at the record. Abandon comes last
    // because it destroys the compiler.
    ScriptFunction& function = open_function->record;
    Func_SetBody(function, open_function->compiler.Finish());
    if (!function.body && !(function.flags & kFunctionDll)) {
        Err_Script(kSyntaxError, "nonexistent/empty function", function.name);
    }
    Abandon();
}

constexpr NestingBlock kFunctionBlock{
    .line = [] { return open_function->compiler.CompileStatement(); },
    .close_inner = [] { open_function->compiler.CloseBlock(); },
    .end = End,
    .abandon = Abandon,
};

// Takes the name from the statement, so it must run before ReadParameters, which reads all that
// remains.
ScriptFunction* GetFunction() {
    const auto name = Wdl_GetParam();
    return name ? Func_Record(Func_Declare(name->text)) : nullptr;
}

/// parameters = (["&"] name)*
/// In a definition the names come to stand for the argument variables.
bool ReadParameters(ScriptFunction& function, bool define_names) {
    uint32_t kinds = 0;
    int count = 0;
    for (; const auto param = Wdl_Reader().Take(); ++count) {
        if (count == kMaxParameters) {
            Err_Script(kSyntaxError, function.name, "- more than 4 parameters");
            return false;
        }
        // For "x, &v" the loop defines x as _arg1 and v as _arg2, skipping the "&", and puts the
        // kind of v into bits 2 and 3. Arguments in the expression parser reads the bits in the
        // same order.
        const bool by_address = param->text[0] == '&';
        kinds |= static_cast<uint32_t>(by_address ? ArgumentKind::kAddress : ArgumentKind::kValue) << 2 * count;
        if (define_names) Def_Add(param->text + by_address, "_arg" + std::to_string(count + 1), DefineScope::kLocal);
    }
    // Zero counts as nothing known yet. A mismatch is reported, but the new kinds still replace
    // the old ones.
    if (function.parameter_kinds != 0 && function.parameter_kinds != kinds) {
        Err_Script(kSyntaxError, function.name, "twice defined differently");
    }
    function.parameter_kinds = kinds;
    function.parameter_count = count;
    return true;
}

/// FUNCTION name(parameters) {  or  ACTION name {  or  STARTER name {
WdlResult DefineFunction() {
    // During an update, definitions are refused before the name is read.
    ScriptFunction* function = Wdl_Updating() ? nullptr : GetFunction();
    if (!function) return WdlResult::kFatal;
    if (Wdl_KeywordIs("STARTER") || Str_FindNoCase(function->name, "_startup") != std::string_view::npos) {
        function->flags |= kFunctionStarter;
    }
    // The block is begun before the parameters are read, so open_function is already set if they
    // turn out to be wrong. ACTION and STARTER skip the parameters and leave those in the record
    // as they are.
    open_function.reset(new OpenFunction{*function, BodyCompiler(function->name)});
    Wdl_BeginNestingBlock(kFunctionBlock);
    return !Wdl_KeywordIs("FUNCTION") || ReadParameters(*function, true) ? WdlResult::kHandled : WdlResult::kFailed;
}

/// FUNCTION name(parameters);  or  DLLFUNCTION name(parameters);
WdlResult DeclareFunction() {
    ScriptFunction* function = GetFunction();
    if (!function || !ReadParameters(*function, false)) return WdlResult::kFailed;
    // The flag lets End accept a function without a body.
    if (Wdl_KeywordIs("DLLFUNCTION")) function->flags |= kFunctionDll;
    // `update` never reaches the definition that would bring the body back.
    if (!Wdl_Updating()) Func_SetBody(*function, nullptr);
    return WdlResult::kHandled;
}

/// MAIN name;
WdlResult DeclareStarter() {
    ScriptFunction* function = GetFunction();
    if (function) function->flags |= kFunctionStarter;
    return function ? WdlResult::kHandled : WdlResult::kFailed;
}

/// event = name;
WdlResult AssignEvent() {
    void** slot = Event_SlotByName(Wdl_Keyword());
    // As the fallback handler this sees keywords that may not be events at all; kUnknown tells the
    // caller so, without a message.
    if (!slot) return WdlResult::kUnknown;
    const auto name = Wdl_GetParam();
    if (!name) return WdlResult::kFailed;
    *slot = Func_Declare(name->text);
    return WdlResult::kHandled;
}

}  // namespace

void Wdl_AddFunctionKeywords() {
    // FUNCTION is registered twice: as a block it defines, as a plain statement it declares.
    for (const char* keyword : {"FUNCTION", "ACTION", "STARTER"}) Wdl_AddBlockKeyword(keyword, DefineFunction);
    for (const char* keyword : {"FUNCTION", "DLLFUNCTION"}) Wdl_AddStatementKeyword(keyword, DeclareFunction);
    Wdl_AddStatementKeyword("MAIN", DeclareStarter);
    Wdl_SetFallbackHandler(AssignEvent);
}

}  // namespace tesmar

// The compile driver and the start of the program.
#include "script/host/quill_host.h"

#include <windows.h>

#include <new>

#include "base/path.h"
#include "base/text.h"
#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/diag/script_errors.h"
#include "core/files/files.h"
#include "core/files/publish.h"
#include "core/hooks.h"
#include "core/objects/engine_block.h"
#include "core/objects/strings.h"
#include "core/timer.h"
#include "platform/fault_guard.h"
#include "platform/foreign_call.h"
#include "quill/back/export/executable.h"
#include "quill/back/load/runtime_table.h"
#include "script/events/event_slots.h"
#include "script/hooks.h"
#include "script/host/bindings.h"
#include "script/host/break_hook.h"
#include "script/host/loaded_program.h"
#include "script/run/activation.h"
#include "script/text/defines.h"

namespace tesmar {
namespace {

constexpr std::string_view kDefaultInclude = "#include <default.c>\n";
constexpr char kStubFile[] = "PE.DAT";

// Members are destroyed in reverse order, so the program goes before the compiler, the same order
// that `Quill_Free` keeps.
struct HostState {
    std::optional<quill::Compiler> compiler;
    std::optional<LoadedProgram> program;
    HostBreakHandler host_break = nullptr;
    /// A program that failed to link stays loaded, because the objects made before the error lie in its memory.
    bool runnable = false;
    bool started = false;
};
HostState state;

bool HasOption(uint32_t option) { return engine_state.options & option; }

/// Shows an error of the driver the way the compiler's own are shown.
void Report(const std::string& message) { state.compiler->OutputString(message + "\n"); }

// Executables

std::optional<Bytes> JoinWithStub(ByteSpan image) {
    const std::optional<std::string> stub = quill::ReadWholeFile(state.compiler->GetExeDirectory() + kStubFile);
    std::optional<Bytes> file = stub ? quill::Exe_AddSection(AsBytes(*stub), image) : std::nullopt;
    // There is no file either because the stub could not be read or because the section could not
    // be added; `stub` tells which message fits.
    if (!file) Report(Str_Format(stub ? "Bad executable stub %s" : "Can't open %s", kStubFile));
    return file;
}

std::optional<Bytes> JoinWithHost(ByteSpan image) {
    const std::string path = quill::HostExecutablePath();
    const std::optional<std::string> program = quill::ReadWholeFile(path);
    if (!program) {
        Report("Can't open " + path);
        return std::nullopt;
    }
    // A host that carries a program already would go on running that one.
    const ByteSpan bytes = AsBytes(*program);
    // If the host has 500 bytes and its block starts at 400, only the first 400 are kept before
    // the new image is appended. Without a block all 500 are.
    return quill::Exe_AppendPacked(bytes.first(Code_FindBlock(bytes).value_or(bytes.size())), image);
}

// `MODE_WINMAIN` is set by `Load`, so the module must be loaded before this is called. A failure
// is only reported, and the compiled program still runs.
void WriteExecutable(std::string_view source_file, ByteSpan image) {
    const std::string name = Str_Lower(Path_CutExt(source_file)) + ".exe";
    const std::optional<Bytes> file = Engine_InMode(MODE_WINMAIN) ? JoinWithStub(image) : JoinWithHost(image);
    if (file && !File_Replace(name, *file)) Report("Can't write " + name);
}

// Getting a module

bool Load(ByteSpan image, const std::string& file, std::string source) {
    std::unique_ptr<quill::Module> module = quill::Module::Load(image);
    if (!module) return false;
    // Has to be known before `Link`, which leaves out everything of the engine for such a program.
    if (module->FindFunctionByName("WinMain")) engine_state.start_mode |= MODE_WINMAIN;
    state.program.emplace(std::move(module), file, std::move(source));
    return true;
}

bool CompileText(const std::string& text, const std::string& file) {
    // The default include is added only to a source that has no "#include" anywhere in its text.
    const bool has_includes = text.find("#include") != std::string::npos;
    const std::optional<quill::Listing> listing =
        state.compiler->CompileSource(text, has_includes ? "" : kDefaultInclude);
    Status_Print(" .");
    if (!listing) return false;

    // Code that is written out cannot know where this process keeps the current function.
    const bool exporting = HasOption(OPT_WRITE_EXE) && !file.empty();
    const std::optional<Bytes> image = state.compiler->BuildModule(
        *listing, {HasOption(OPT_DEBUG), exporting ? 0 : LoadedProgram::CurrentFunctionWord()});
    if (!image) return false;
    Status_Print(".");

    // The image was built a moment ago, so a failure to load it is treated as a lack of memory.
    // `Quill_Compile` catches this and reports it.
    if (!Load(*image, file, text)) throw std::bad_alloc();
    if (exporting) WriteExecutable(file, *image);
    return true;
}

bool CompileFile(const std::string& file) {
    const FileData data = File_LoadReport(file);
    if (!data) Status_Print("\nCan't open %s", file.c_str());
    return data && CompileText(std::string(data.Text()), file);
}

/// Loads the program that an executable carries. One that carries none is made from the source of the same name.
bool Quill_LoadPacked(const std::string& file) {
    const FileData data = File_LoadReport(file);
    if (const std::optional<size_t> block = Code_FindBlock(data.Span())) {
        const std::optional<Bytes> image = quill::Exe_Unpack(data.Span().subspan(*block));
        // The source text is not packed, so the program gets an empty one.
        if (image && Load(*image, file, "")) return true;
        Report("Damaged code in " + file);
        // A precompiled start may go on without any program, but not with half of one.
        engine_state.start_mode &= ~MODE_PRECOMPILED;
        return false;
    }
    // Makes `CompileText` write the executable as well, so that the next start finds its program
    // packed.
    engine_state.options |= OPT_WRITE_EXE;
    const std::string name = Str_Upper(file);
    const size_t extension = name.rfind(".EXE");
    // "Game.exe" becomes "GAME.C", and `WriteExecutable` turns that into "game.exe". A name
    // without ".EXE" cannot be mapped to a source and fails.
    return extension != std::string::npos && CompileFile(name.substr(0, extension) + ".C");
}

bool Obtain(const std::string& source, bool is_text) {
    if (is_text) return CompileText(source, "");
    return Engine_InMode(MODE_PRECOMPILED) ? Quill_LoadPacked(source) : CompileFile(source);
}

// Making it ready

void* Quill_FirstVariableAddress(const quill::Module& module) {
    for (const quill::ModuleVariable& variable : module.variables()) {
        // A variable at the very first byte of the data area is passed over. The result becomes
        // `engine.pVars`, from which the offsets of shared variables are counted, so another
        // choice would shift them all.
        if (variable.address != module.Data().data()) return variable.address;
    }
    return nullptr;
}

/// The engine reports what is wrong with a definition as it makes the object, so it is told where the definition is.
void PlaceDefinitionErrors(const quill::Location* place) {
    script_errors.definition_place = place ? place->place : "";
    script_errors.definition_line = place ? place->line_text : "";
}

// The functions and variables of the engine are registered before `Bind`, so that it finds them in
// place. If the data checker fails, the program stays loaded but `pVars` is not set and the caller
// marks it as not runnable.
bool Link(LoadedProgram& program) {
    const bool uses_engine = !Engine_InMode(MODE_WINMAIN);
    if (uses_engine) {
        Quill_RegisterScriptFunctions(*state.compiler);
        Quill_RegisterVariables(program.module());
    }
    Status_Print(".");
    state.compiler->Bind(program.module());
    Status_Print(". ");
    if (uses_engine) {
        if (!state.compiler->RunDataChecker(program.module(), PlaceDefinitionErrors)) return false;
        Def_ApplyToVars();
    }
    Status_Print(" .");
    if (HasOption(OPT_DEBUG)) {
        // The handler given to `Quill_Init` serves only programs with a `WinMain`. The others stop
        // in the engine's own paused frames.
        Quill_AttachDebugger(program, uses_engine ? nullptr : state.host_break);
        Status_Print(".");
    }
    engine.pVars = Quill_FirstVariableAddress(program.module());
    return true;
}

// Running it

void RunFunction(const quill::ModuleFunction& function) {
    // Set before the call, so that a crash is reported under this function's name even if it comes
    // before the code has recorded an address itself.
    state.program->SetCurrentFunction(function.start);
    Activation call{function.start};
    Activation_Run(call, [&] { Foreign_Call(function.start); });
}

/// `on_f1_event` becomes the value of `on_f1`.
void Quill_BindEvents(const quill::Module& module) {
    for (const quill::ModuleFunction& function : module.functions()) {
        const std::string_view name = function.name;
        // The first "_event" cuts the name and the rest is ignored, so `on_f1_event_b` also sets
        // `on_f1`. If several functions name one slot, the last in the module's order stays.
        const size_t cut = name.find("_event");
        void** slot = cut == std::string_view::npos ? nullptr : Event_SlotByName(name.substr(0, cut));
        if (slot) *slot = function.start;
    }
}

void Quill_RunStartupFunctions(const quill::Module& module) {
    for (const quill::ModuleFunction& function : module.functions()) {
        // The mark may stand anywhere in the name. The functions run one after another in the
        // module's order, each until it returns or first waits.
        if (std::string_view(function.name).find("_startup") == std::string_view::npos) continue;
        Diag_Printf("\n%s started", function.name);
        RunFunction(function);
    }
}

void RunMain(const quill::Module& module) {
    // Events are bound before `main` runs, so what `main` assigns to a slot replaces the function
    // bound by name.
    Quill_BindEvents(module);
    if (const quill::ModuleFunction* main = module.FindFunctionByName("main")) {
        Diag_Printf("\nMain started at %3.3f%s", App_Time(), HasOption(OPT_DEBUG) ? " in debug mode" : "");
        RunFunction(*main);
    }
    // A `main` that waits returns to its caller at the first wait, so the startup functions may
    // begin while the rest of `main` is still to come.
    Quill_RunStartupFunctions(module);
}

// Runs under the fault guard instead of as an activation, and comes back only when `WinMain` has
// ended or crashed.
void RunWinMain(const quill::ModuleFunction& entry) {
    state.program->SetCurrentFunction(entry.start);
    const auto fault =
        RunGuarded([&] { quill::Runtime_CallWinMain(entry.start, engine_texts.command_line, SW_SHOWNORMAL); });
    if (fault) Err_Raise(kErrCrash, "WinMain");
}

// What the core asks

/// The word that a global pointer is. An engine pointer such as `camera` is declared as a pointer to that word.
void** FindPointer(std::string_view name) {
    const std::optional<quill::ModuleVariable> variable =
        Quill_Module() ? Quill_Module()->SymbolAddress(name) : std::nullopt;
    if (!variable || !variable->type.IsPointer()) return nullptr;
    void** word = reinterpret_cast<void**>(variable->address);
    // For a plain pointer global at address 1000 the word is the global itself, so 1000 is
    // returned. If it is a pointer to a pointer and holds 5000, the engine's word lies at 5000,
    // and that is returned.
    return variable->type.Element().IsPointer() ? static_cast<void**>(*word) : word;
}

const char* ParseString(const char* literal, STRING* string) {
    Str_InitFromLiteral(literal, string);
    return nullptr;
}

}  // namespace

void Quill_Init(HostBreakHandler host_break) {
    // Drops any earlier program and compiler, so initialising again starts afresh. The compiler
    // must exist before object types are defined, since they go into its registry.
    Quill_Free();
    state.host_break = host_break;
    state.compiler.emplace(Quill_CompilerHooks());
    Quill_DefineObjectType<STRING, Str_CreateObject, ParseString, nullptr>("STRING", 0);

    Script_Hooks().compile_quill = [](const char* file) { return Quill_Compile(file, false); };
    core_hooks.quill_started = Quill_Started;
    core_hooks.find_quill_pointer = FindPointer;
    core_hooks.quill_function_name = [] {
        // The program is looked up at each call, because the hook stays installed while programs
        // come and go.
        return std::string(state.program ? state.program->CurrentFunctionName("") : "");
    };
}

void Quill_Free() {
    // `pVars` points into the module's data, so it is cleared before that memory is released.
    engine.pVars = nullptr;
    state.program.reset();
    state.compiler.reset();
    state.runnable = state.started = false;
}

void Quill_DefineObjectType(std::string_view name, const quill::ObjectType& type) {
    // Needs the compiler that `Quill_Init` creates, and so must not be called before it or after
    // `Quill_Free`.
    state.compiler->registry().SetType(name, type);
}

bool Quill_Compile(const std::string& source, bool is_text) {
    // Only one program is loaded at a time. While it stays, even if it failed to link, a further
    // call compiles nothing and repeats the earlier outcome; `Quill_Free` makes room for another.
    if (state.program) return state.runnable;
    const double start = App_Time();
    try {
        // `Link` runs only if `Obtain` succeeded, which means that `state.program` is filled. When
        // an exception leaves this line, `runnable` keeps its earlier value, false.
        state.runnable = Obtain(source, is_text) && Link(*state.program);
    } catch (const std::bad_alloc&) {
        Report("Out of memory");
    }
    Status_Print(". %3.3f sec", App_Time() - start);
    return state.runnable;
}

bool Script_StartMain() {
    if (HasOption(OPT_COMPILE_ONLY)) return true;
    // With nothing to run, the answer depends on the mode alone. Otherwise it is true after a
    // `WinMain`, which has then finished, and false after `main`.
    if (!state.runnable) return Engine_InMode(MODE_QUILL);
    // Set before any compiled code runs, so that `Quill_Started` is already true for whatever that
    // code calls.
    state.started = true;

    const quill::ModuleFunction* win_main = state.program->module().FindFunctionByName("WinMain");
    win_main ? RunWinMain(*win_main) : RunMain(state.program->module());
    return win_main != nullptr;
}

bool Quill_Started() { return state.started; }

}  // namespace tesmar

// A stop is a nested frame loop inside the trap of the compiled code.
#include "script/host/break_hook.h"

#include <windows.h>

#include <algorithm>

#include "base/text.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "quill/back/load/compiler.h"
#include "script/debug/debugger.h"

namespace tesmar {
namespace {

constexpr std::string_view kBreakpointMarker = "//!";
constexpr int32_t kLinesShownInTitle = 1024;
constexpr size_t kMaxTitleLength = 1023;

// The two step commands of `debug_mode`, as they apply to compiled code.
constexpr var kStepIntoCalls = Var_FromInt(2);
constexpr var kStepOverCalls = Var_FromInt(3);

/// The lines of a text without their indentation and their ends.
std::vector<std::string> SplitLines(std::string_view text) {
    // A blank line stays as an empty entry, so entry i is always source line i + 1. "
    // a;\r\n\n\tb;" gives "a;", "" and "b;".
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::string_view line = text.substr(0, text.find('\n'));
        // The last line may have no newline to remove, so the count is held to what is left. In
        // the same way a line of blanks alone, where the search finds nothing, is cut down to
        // empty.
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
        lines.emplace_back(Str_CutLastChar(line, '\r'));
    }
    return lines;
}

/// Draws paused frames until there is a command; nothing if the engine closes first.
std::optional<quill::StepMode> AwaitCommand() {
    // Whatever runs during a frame may change `debug_mode`, so it is read again after each one. A
    // value that matches none of the tests keeps the program paused.
    ev::debug_mode = kDebugPaused;
    while (Debug_StepFrame()) {
        if (ev::debug_mode < 0) return quill::StepMode::Stop;
        if (ev::debug_mode == kDebugRun) return quill::StepMode::Run;
        if (ev::debug_mode == kStepIntoCalls) return quill::StepMode::Into;
        if (ev::debug_mode == kStepOverCalls) return quill::StepMode::Over;
    }
    return std::nullopt;
}

// Holds the program by reference, so it must not outlive it. The debugger it is attached to
// belongs to that program's module.
class BreakHook {
public:
    explicit BreakHook(LoadedProgram& program) : program_(program) {}

    void operator()(const std::string& path, int32_t line) {
        // The paused frames run script functions too, such as events of materials; those do not stop.
        if (ev::debug_mode < 0 || paused_) return;
        char old_title[255] = "";
        GetWindowTextA(engine.hWnd, old_title, sizeof old_title);
        SetWindowTextA(engine.hWnd, Title(path, line).substr(0, kMaxTitleLength).c_str());

        // Functions run by the paused frames record themselves as current, so the stopped one is
        // noted here and put back afterwards. Otherwise a later crash would be reported under the
        // wrong name.
        void* const function = program_.CurrentFunction();
        Debug_SetPosition({FileName(path).c_str(), 0, line});
        paused_ = true;
        const std::optional<quill::StepMode> command = AwaitCommand();
        paused_ = false;
        Debug_SetPosition({});
        program_.SetCurrentFunction(function);

        program_.module().debugger()->Step(command.value_or(quill::StepMode::Stop));
        // When the engine closes there was no command, and `debug_mode` would still say paused.
        if (!command) ev::debug_mode = kDebugOff;
        SetWindowTextA(engine.hWnd, old_title);
        DebugBreakEnded() = true;
    }

private:
    const std::string& FileName(const std::string& path) const { return path.empty() ? program_.file() : path; }

    std::string Title(const std::string& path, int32_t line) {
        // The path is optional so that the first stop always loads, even for the empty path that
        // means the main source. Later stops in the same file reuse the lines. A file that cannot
        // be read gives no lines, and the title then shows only the place.
        if (path != loaded_path_) {
            loaded_path_ = path;
            lines_ = SplitLines(path.empty() ? program_.source() : quill::ReadWholeFile(path).value_or(""));
        }
        const std::string place = FileName(path) + ',' + std::to_string(line);
        const bool has_text = line >= 1 && line < kLinesShownInTitle && static_cast<size_t>(line) <= lines_.size();
        return has_text ? place + ": " + lines_[line - 1] : place;
    }

    LoadedProgram& program_;
    std::optional<std::string> loaded_path_;
    std::vector<std::string> lines_;
    bool paused_ = false;
};

}  // namespace

void Quill_AttachDebugger(LoadedProgram& program, HostBreakHandler host_break) {
    if (host_break) {
        program.module().AttachDebugger([=](const std::string& path, int32_t line) { host_break(path.c_str(), line); });
    } else {
        program.module().AttachDebugger(BreakHook(program));
    }

    // The debugger must be attached by now, since `SetBreakpoint` does nothing without one. A
    // packed program has an empty source and so gets no breakpoints here.
    int32_t number = 0;
    for (const std::string& line : SplitLines(program.source())) {
        ++number;
        if (line.find(kBreakpointMarker) != std::string::npos) program.SetBreakpoint("", number, true);
    }
}

}  // namespace tesmar

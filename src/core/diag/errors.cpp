// Looks an error up, formats its message, shows it in the way that its letters ask for, and aborts if they say so.
#include "core/diag/errors.h"

#include <windows.h>

#include <algorithm>

#include "core/diag/log.h"
#include "core/hooks.h"
#include "core/keys.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/handle.h"

namespace tesmar {
namespace {

// A row may combine these in any order: "DIBP" is displayed as a malfunction, can be cancelled,
// and puts a number into its message.
enum class Letter : char {
    kDisplay = 'D',
    kError = 'E',
    kAbort = 'A',
    kMalfunction = 'I',
    kCancellable = 'B',
    kTakesNumber = 'P',
    kTakesText = 'T',
    kStatusLine = 'S',
};

struct ErrorRow {
    int32_t code;
    std::string_view letters;
    const char* message;

    bool Has(Letter letter) const { return letters.find(static_cast<char>(letter)) != std::string_view::npos; }
};

// Where a row has the letter P or T, its message serves as a format string, so its placeholder
// must suit an int or a C string respectively.
constexpr ErrorRow kErrorTable[] = {
#define TESMAR_ERROR(code, letters, message) {code, letters, message},
#include "generated/errors.inc"
};

constexpr size_t kLongestMessage = 511;
constexpr DWORD kUnattendedPauseMs = 1000;
constexpr DWORD kBeepMs = 100;

// P takes precedence over T. A message with neither is not formatted, so a percent sign in it
// stays as it is.
std::string Formatted(const ErrorRow& row, std::string_view text, int32_t value) {
    std::string message = row.message;
    if (row.Has(Letter::kTakesNumber)) {
        message = Str_Format(row.message, value);
    } else if (row.Has(Letter::kTakesText)) {
        // A string_view need not end in a null character, so the text is copied before it is
        // passed as a C string.
        message = Str_Format(row.message, std::string(text).c_str());
    }
    return message.substr(0, kLongestMessage);
}

// Without the hook, Quill mode counts as still starting.
bool QuillIsStarting() {
    return Engine_InMode(MODE_QUILL) && !(core_hooks.quill_started && core_hooks.quill_started());
}

/// Until a Quill program runs, its errors stand in the start window among the compiler's, and each one is final.
void ShowInStartWindow(const std::string& message) {
    Status_Print("\n%s", message.c_str());
    // With `errors_to_file` set, the message stands for a second and no key is awaited.
    if (engine_state.errors_to_file) return Sleep(kUnattendedPauseMs);
    Status_Print(" - any key to abort");
    Key_Get();
    Key_Wait();
}

/// Logs the message, shows its box, and returns whether the user cancelled.
bool ShowInBox(const ErrorRow& row, const std::string& message) {
    // A row that aborts gets no Cancel button, since the answer would change nothing.
    UINT style = row.Has(Letter::kCancellable) && !row.Has(Letter::kAbort) ? MB_OKCANCEL : MB_OK;
    if (row.Has(Letter::kError) || row.Has(Letter::kAbort)) {
        Str_Copy(engine_texts.title, Str_Format("Error E%d", row.code));
        style |= MB_ICONERROR;
    } else if (row.Has(Letter::kMalfunction)) {
        Str_Copy(engine_texts.title, Str_Format("Malfunction W%d", row.code));
        style |= MB_ICONINFORMATION;
    }
    const char* caption = engine_texts.title;
    // Logging comes before the test of the warning level, so a malfunction whose box is suppressed
    // is still in the log.
    Diag_Printf("\n%s: %s", caption, message.c_str());

    // `warn_level` is read only once the engine variables are registered. A suppressed box counts
    // as not cancelled.
    if (row.Has(Letter::kMalfunction) && !(EngVar_Registered() && ev::warn_level > 0)) return false;
    // The hook replaces the system's box and must answer with the same codes, as IDCANCEL is what
    // aborts.
    const int answer = core_hooks.message_box ? core_hooks.message_box(message.c_str(), caption, style)
                                              : MessageBoxA(engine.hWnd, message.c_str(), caption, style);
    return answer == IDCANCEL;
}

/// Returns whether the way in which the message was received aborts the engine.
bool Show(const ErrorRow& row, const std::string& message) {
    if (row.Has(Letter::kStatusLine)) {
        Status_Print("%s", message.c_str());
        return false;
    }
    // Once Quill runs, the user's answer decides. Before that, every displayed error without the
    // letter S aborts.
    if (!QuillIsStarting()) return ShowInBox(row, message);
    ShowInStartWindow(message);
    return true;
}

void Abort() {
    MessageBeep(MB_ICONEXCLAMATION);
    Diag_Printf("\nProgram aborted");
    // This only marks the engine as quitting. Control returns to whoever raised the error, and the
    // exit hook below runs with the flags already changed.
    engine_state.flags = (engine_state.flags & ~STATE_RUNNING) | STATE_QUIT;
    if (core_hooks.call_on_exit && EngVar_Registered()) core_hooks.call_on_exit();
}

void Report(const ErrorRow& row, std::string_view text, int32_t value) {
    // Without the letter D nothing is formatted or shown, but the letter A still aborts.
    const bool cancelled = row.Has(Letter::kDisplay) && Show(row, Formatted(row, text, value));
    if (cancelled || row.Has(Letter::kAbort)) Abort();
}

// A hook that is not set reads as a null answer.
const char* Ask(const char* (*hook)()) { return hook ? hook() : nullptr; }

}  // namespace

void Err_Raise(int32_t code, std::string_view text, int32_t value) {
    if (Engine_Aborting()) return;
    Err_Report(code, text, value);
    // Messages are dispatched only after the report, and also when it has just aborted the engine.
    Msg_Pump();
}

void Err_RaiseInScript(int32_t code) { Err_Raise(code, Err_Location()); }

void Err_Report(int32_t code, std::string_view text, int32_t value) {
    if (code == 0) return;
    const auto* row = std::ranges::find(kErrorTable, code, &ErrorRow::code);
    // A code without a row gets one made here, with the code as its number and the caller's text
    // dropped: 9999 reads "Unnamed Error No. 9999".
    if (row == std::end(kErrorTable)) return Report({code, "DIBP", "Unnamed Error No. %d"}, {}, code);
    Report(*row, text, value);
}

std::string Err_Location(uint32_t handle) {
    if (!Engine_InMode(MODE_WDL)) {
        const std::string name = core_hooks.quill_function_name ? core_hooks.quill_function_name() : "";
        return name.empty() ? "main" : name;
    }
    const char* function = Ask(core_hooks.wdl_function_name);
    if (!function) return {};
    // A handle other than 0 takes precedence over the task's function. If neither yields a name,
    // the script function stands alone.
    const char* detail = handle ? Obj_TypeName(Handle_Kind(handle)) : Ask(core_hooks.task_function_name);
    return detail ? Str_Format("%s: %s", function, detail) : function;
}

void Sys_Beep() {
    if (!core_hooks.play_beep || !core_hooks.play_beep()) MessageBeep(MB_OK);
    Sleep(kBeepMs);
}

}  // namespace tesmar

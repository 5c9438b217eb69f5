// Script functions that write to the log, draw attention, or measure.
#include "generated/api/diagnostics.h"

#include "api/arguments.h"
#include "core/diag/log.h"
#include "core/objects/strings.h"
#include "core/timer.h"

namespace tesmar::api {

var diag(const void* message) {
    const char* text = Str_Arg(message);
    if (!text) return 0;
    // Printed through "%s", so a percent sign in a script's message comes out as text and is not
    // taken for a format.
    Diag_Printf("%s", text);
    return kDone;
}

var diag_var(const void* format, var value) {
    const char* text = Str_Arg(format);
    if (!text) return 0;
    // The script's format is used up by Str_FormatNumber; only the finished text reaches the log.
    Diag_Printf("%s", Str_FormatNumber(text, Var_ToDouble(value)).c_str());
    return kDone;
}

var diag_frame(var* variable) {
    if (!Ptr_IsValid(variable)) return 0;
    Diag_AddWatch(variable);
    return kDone;
}

var error(const void* message) {
    const char* text = Str_Arg(message);
    if (!text) return 0;
    Err_Raise(kErrScriptMessage, text);
    return kDone;
}

var beep() {
    Sys_Beep();
    return kDone;
}

// Scaled by a million before the conversion to var, so an elapsed time of 0.002 is returned as
// 2000.
var timer() { return Var_FromFloat(Timer_Command(TimerCommand::kElapsedTime) * 1e6); }

int breaks() { return 88; }

// Beeps as beep() does, but returns 0 instead of kDone.
int xtest_c() {
    Sys_Beep();
    return 0;
}

}  // namespace tesmar::api

// Script functions for Windows, other programs, raw memory and the places where files are looked for.
#include "generated/api/system.h"

#include <process.h>
#include <windows.h>

#include "api/arguments.h"
#include "api/reset.h"
#include "base/path.h"
#include "base/text.h"
#include "core/files/files.h"
#include "core/memory/nexus.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"

namespace tesmar::api {
namespace {

// Holds a value only after sys_active has run without a title; until then the engine's own window
// is the one to compare with.
std::optional<HWND> last_foreground;

var Spawn(int mode, const void* program, const void* arguments) {
    constexpr int kWarnLevelForMissingFiles = 3;
    const char* name = Str_Arg(program);
    if (!name) return 0;
    const std::string path = Res_ExpandPath(name);
    // The C library joins the arguments with blanks and quotes none of them.
    const std::string quoted_name = '"' + std::string(Path_FileName(path)) + '"';
    const intptr_t outcome = _spawnl(mode, path.c_str(), quoted_name.c_str(), Str_ArgOrNull(arguments), nullptr);
    // Stored before the failure test, so a script can read -1 here. That matters for exec_wait,
    // where a program that ends with 0 and one that did not start both return 0.
    ev::result = Var_FromInt(outcome);
    if (outcome == -1) {
        if (EngVar_WarnLevel(kWarnLevelForMissingFiles)) Err_Raise(kErrFileNotFound, path);
        return 0;
    }
    // Without waiting, the outcome is a process handle. It is closed at once so that started
    // programs do not pile up open handles; the number returned just shows success and cannot be
    // used as a handle.
    if (mode == _P_NOWAIT) CloseHandle(reinterpret_cast<HANDLE>(outcome));
    return ev::result;
}

}  // namespace

void System_Reset() { last_foreground.reset(); }

var sys_metrics(var index) { return Var_FromInt(GetSystemMetrics(Var_ToInt(index))); }

long sys_active(const void* title) {
    const HWND foreground = GetForegroundWindow();
    bool found;
    if (const char* wanted = Str_ArgOrNull(title)) {
        // Starts empty, so a window without a readable title is searched as an empty text. Titles
        // are cut to 255 characters.
        char text[256] = "";
        GetWindowTextA(foreground, text, sizeof text);
        found = Str_FindNoCase(text, wanted) != std::string_view::npos;
    } else {
        // Answers whether the foreground window changed since the last call without a title, and
        // remembers the new one in the same step. A second call with no change between gives 0.
        // Calls with a title leave the memory alone.
        found = std::exchange(last_foreground, foreground).value_or(engine.hWnd) != foreground;
    }
    return found ? reinterpret_cast<long>(foreground) : 0;
}

var exec(const void* program, const void* arguments) { return Spawn(_P_NOWAIT, program, arguments); }

var exec_wait(const void* program, const void* arguments) { return Spawn(_P_WAIT, program, arguments); }

// A negative size must be stopped here, before it can turn into a huge unsigned one.
void* sys_malloc(int size) { return ValidArguments(size >= 0) ? Mem_AllocZero(size, "SYS") : nullptr; }

var sys_free(void* block) {
    Mem_Free(block);
    return kDone;
}

void* sys_nxalloc(int size) { return ValidArguments(size >= 0) ? Nexus_Alloc(size) : nullptr; }

var add_folder(const void* folder) {
    const char* name = Str_Arg(folder);
    return Var_FromBool(name && Res_AddPath(name));
}

var add_resource(const void* archive) {
    const char* name = Str_Arg(archive);
    return name ? Var_FromInt(Res_AddResource(name)) : 0;
}

var add_buffer(const void* name, void* data, int size) {
    const char* file_name = Str_Arg(name);
    if (!file_name || !ValidPointers(data) || !ValidArguments(size >= 0)) return 0;
    return Var_FromInt(Res_AddBuffer(file_name, data, size));
}

int add_new() {
    Res_Init();
    return 1;
}

}  // namespace tesmar::api

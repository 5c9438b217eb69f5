// The log is flushed after every piece, so that it is complete however the process ends.
#include "core/diag/log.h"

#include <windows.h>

#include <algorithm>
#include <ctime>
#include <utility>
#include <vector>

#include "core/files/files.h"
#include "core/memory/heap.h"
#include "core/objects/engine_block.h"
#include "core/state.h"
#include "platform/process_memory.h"
#include "platform/stream.h"

namespace tesmar {
namespace {

constexpr size_t kMaxWatches = 10;
constexpr size_t kLongestStatusText = 1023;
constexpr size_t kLongestUserName = 20;

// An open file is what makes a log exist, as the writers test it for null. The watches are
// addresses, not values, so a watched variable has to stay in place until the log is closed or
// opened anew.
struct Log {
    Stream file;
    std::vector<const var*> watches;
};
Log log_state;

/// The handles of this process, for a system that does not count them: handle values are multiples of 4 and are given
/// out from the lowest free one, so the search ends after a long run of values that are no handle.
DWORD CountHandlesByProbing() {
    constexpr uintptr_t kLongestGap = 1024;
    DWORD count = 0, flags = 0;
    // A hit resets the gap, so only misses in a row end the search. With handles 4, 8 and 16 the
    // miss at 12 is forgotten at 16, and the loop stops after the 1024 misses from 20 to 4112 with
    // a count of 3.
    for (uintptr_t value = 4, gap = 0; gap < kLongestGap; value += 4) {
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++count;
            gap = 0;
        } else {
            ++gap;
        }
    }
    return count;
}

std::string LogName(uint32_t run_number) {
    if (engine_state.net_mode == kNetClient) return Str_Format("tsmlog_cl%d.txt", Var_ToInt(run_number));
    return engine_state.net_mode & kNetServer ? "tsmlog_sv.txt" : "tsmlog.txt";
}

void WriteHeading() {
    const std::time_t now = std::time(nullptr);
    // The text from ctime ends with a line break, which is why the next piece begins without one.
    Diag_Printf("Log of %s %s run at %s", kEngineName, kEngineVersion, std::ctime(&now));

    char user[257] = "";
    DWORD user_size = sizeof user;
    GetUserNameA(user, &user_size);
    user[kLongestUserName] = '\0';
    OSVERSIONINFOA system{.dwOSVersionInfoSize = sizeof system};
    GetVersionExA(&system);
    // Windows 95, 98 and ME keep the version in the upper half of the build number, so only the
    // lower half is printed.
    Diag_Printf("%s on Windows %s version %lu.%lu Build %u", user,
                system.dwPlatformId == VER_PLATFORM_WIN32_NT ? "NT/2000/XP" : "95/98/ME", system.dwMajorVersion,
                system.dwMinorVersion, LOWORD(system.dwBuildNumber));
}

void ShowInStartWindow(const std::string& text) {
    if (!engine.hWnd) return;
    const std::string shown = text.substr(0, kLongestStatusText);
    // SendMessageA returns only when the window has handled the text, so the pointer into this
    // local string stays valid. A posted message would outlive it.
    SendMessageA(engine.hWnd, kMsgStatusText, shown.size(), reinterpret_cast<LPARAM>(shown.c_str()));
}

void WriteToFile(const std::string& text) {
    if (!log_state.file) return;
    std::fwrite(text.data(), 1, text.size(), log_state.file.get());
    std::fflush(log_state.file.get());
}

}  // namespace

void Log_Open(uint32_t run_number) {
    // The old log goes first, since "wt" empties the file and the name may be the same. This drops
    // the watches too, so they are to be added after the log is opened.
    Log_Close();
    const auto path = File_SavePath(LogName(run_number), kNoFileNumber, SavePathMode::kCreateFolder);
    if (path) log_state.file = Stream_Open(*path, "wt");
    if (log_state.file) WriteHeading();
}

// The old state is a temporary: its file is compared first and closed at the end of the statement,
// when log_state is already empty.
bool Log_Close() { return std::exchange(log_state, {}).file != nullptr; }

void Diag_Printf(const char* format, ...) {
    // Tested before formatting, so that a call costs next to nothing without a log.
    if (!log_state.file) return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = Str_FormatV(format, arguments);
    va_end(arguments);
    WriteToFile(text);
    if (!engine_state.video) ShowInStartWindow(text);
}

void Status_Print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = Str_FormatV(format, arguments);
    va_end(arguments);
    ShowInStartWindow(text);
    WriteToFile(text);
}

void Diag_AddWatch(const var* variable) {
    auto& watches = log_state.watches;
    // A variable that is already watched, or an eleventh one, is ignored silently.
    if (watches.size() < kMaxWatches && std::ranges::count(watches, variable) == 0) watches.push_back(variable);
}

void Diag_LogWatches() {
    if (log_state.watches.empty()) return;
    std::string line = "\n";
    // Fixed widths keep the columns of successive lines aligned: 12.5 becomes three spaces,
    // "12.500" and two spaces.
    for (const var* variable : log_state.watches) line += Str_Format("%9.3f  ", Var_ToDouble(*variable));
    Diag_Printf("%s", line.c_str());
}

void Diag_LogResources(const char* when) {
    if (!log_state.file) return;  // counting the handles takes a while
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    if (handles == 0) handles = CountHandlesByProbing();
    const ProcessMemory memory = Process_MeasureMemory();
    Diag_Printf("\nResources %s: %zu blocks %zu bytes heap %lu handles %zu KB committed %zu KB private", when,
                Mem_BlockCount(), Mem_BytesInUse(), handles, memory.committed / 1024, memory.private_pages / 1024);
}

void Msg_Pump() {
    // The window is tested before each message, because the one just dispatched may have closed
    // it. PeekMessageA does not wait, so an empty queue ends the loop.
    for (MSG message; engine.hWnd && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace tesmar

// What every layer may ask about the engine as a whole: whether it runs, how it was started, and the names and folders
// that scripts see as predefined strings.
#pragma once

#include <cstdint>

namespace tesmar {

/// Bits of EngineState::flags.
enum : uint32_t {
    STATE_STARTED = 0x2,          ///< Start-up succeeded, so shutdown must run.
    STATE_RUNNING = 0x8,          ///< Frames run.
    STATE_QUIT = 0x10,            ///< Cancelled or aborted: loops end and script functions do nothing.
    STATE_CLOSING = 0x100,        ///< The host is closing the engine.
    STATE_CLOSE_REQUEST = 0x200,  ///< The user asked to close the window.
    STATE_WINDOW_GONE = 0x400,    ///< The main window no longer exists.
    STATE_MAXIMIZED = 0x10000,    ///< This and the next two stay set until the scheduler has run their event.
    STATE_MINIMIZED = 0x20000,
    STATE_RESTORED = 0x40000,
};

/// Bits of EngineState::start_mode: what the main file is.
enum : uint32_t {
    MODE_WDL = 0x1,
    MODE_QUILL = 0x2,
    MODE_LEVEL = 0x4,          ///< A level, or a model or image shown in an empty one.
    MODE_WINMAIN = 0x8,        ///< The Quill program has a WinMain loop of its own.
    MODE_SKYCUBE = 0x10,       ///< A six-sided sky image.
    MODE_TWOPART = 0x20,       ///< A two-part image.
    MODE_MEDIA = 0x40,         ///< A media file.
    MODE_VIEWER = 0x80,        ///< A single model or image.
    MODE_PRECOMPILED = 0x100,  ///< A compiled Quill program in an archive or an executable.
};

/// Bits of EngineState::options.
enum : uint32_t {
    OPT_COMPILE_ONLY = 0x8,  ///< -CC
    OPT_DEBUG = 0x20,        ///< -DEBUG, or a break callback from the host.
    OPT_WRITE_EXE = 0x40,    ///< -EXE
};

/// Bits of EngineState::net_mode.
enum : uint32_t { kNetServer = 0x1, kNetClient = 0x2 };

struct EngineState {
    uint32_t flags = 0;
    uint32_t start_mode = 0;
    uint32_t options = 0;
    uint32_t net_mode = 0;
    bool loading = true;          ///< Set during start-up and again during shutdown.
    bool video = true;            ///< Cleared by -NV, for a dedicated server and in console mode.
    bool console_mode = false;    ///< No device: the start window stays open and shows the log.
    bool errors_to_file = false;  ///< -EQ: script errors also go to a file, and nothing waits for a key.
};

/// The buffers behind the predefined strings, which scripts read and write in place. Folders end in a backslash, except
/// that the save folder is as the user gave it.
struct EngineTexts {
    char app_name[33] = "";
    char level_name[33] = "";
    char player_name[33] = "";
    char session_name[33] = "";
    char server_name[257] = "";
    char server_ip[33] = "";
    char work_dir[257] = "";
    char save_dir[513] = "";
    char exe_dir[257] = "";
    char delimiter[4] = ",";
    char path_name[257] = "";  ///< Where the last loose file was found.
    char command_line[1025] = "";
    char title[260] = "Kilnworks";  ///< The caption of message boxes that have none of their own.
};

inline EngineState engine_state;
inline EngineTexts engine_texts;

/// Whether the engine has been cancelled or aborted. Test it after raising an error, and give up if it is set.
inline bool Engine_Aborting() { return engine_state.flags & STATE_QUIT; }

/// Whether frames run.
inline bool Engine_Running() { return engine_state.flags & STATE_RUNNING; }

/// Whether the start mode has any of the given MODE_ bits.
inline bool Engine_InMode(uint32_t modes) { return engine_state.start_mode & modes; }

/// Whether this is a server that is not also a client.
inline bool Engine_IsDedicatedServer() { return engine_state.net_mode == kNetServer; }

/// Returns the whole core layer, all but its hooks, to the state it has when the library is loaded.
void Core_Reset();

}  // namespace tesmar

// The few things that the core needs from the layers above it. Any hook may stay null; the core then does without.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tesmar {

/// Where the WDL reader stands, for the script error display.
struct ScriptPosition {
    std::string_view file;       ///< Empty when no script is being read.
    std::string_view statement;  ///< The text of the current statement.
    int statement_number = -1;   ///< Negative outside a file. A statement reports one error at most.
    int line = 0;
    int token = 0;         ///< The number of the failing token, from 1.
    int token_offset = 0;  ///< Where that token starts in `statement`.
};

struct CoreHooks {
    /// Shows a message box with MB_ styles and returns the button's ID. Without it Windows is called directly.
    int (*message_box)(const char* text, const char* caption, uint32_t style) = nullptr;
    /// Calls the script's on_exit function after an abort.
    void (*call_on_exit)() = nullptr;
    /// Plays the beep sound; false if there is none.
    bool (*play_beep)() = nullptr;
    /// Frees everything that scripts have defined.
    void (*free_script_objects)() = nullptr;

    /// The WDL reader's position at the token with the given number, or at its current one for 0.
    ScriptPosition (*script_position)(int token) = nullptr;
    /// The name of the WDL function being interpreted, or null.
    const char* (*wdl_function_name)() = nullptr;
    /// The name of the function of the current scheduled task, or null.
    const char* (*task_function_name)() = nullptr;

    /// Whether the compiled Quill program has been started.
    bool (*quill_started)() = nullptr;
    /// The name of the running Quill function; empty if it is not known.
    std::string (*quill_function_name)() = nullptr;
    /// The address of the Quill program's global pointer variable of that name, or null.
    void** (*find_quill_pointer)(std::string_view name) = nullptr;

    /// Keeps the screen alive while a level loads; see Progress_Update.
    void (*progress_update)(int step) = nullptr;
    /// Renders a frame; see Frame_RunClient.
    void (*frame_client)() = nullptr;
};

inline CoreHooks core_hooks;

/// Reports loading progress: above 1 announces that many parts, 0 is one part done, -n is n parts, 1 is the end.
inline void Progress_Update(int step) {
    if (core_hooks.progress_update) core_hooks.progress_update(step);
}

/// Runs the client's half of a frame, for a debugger that holds the scripts still.
inline void Frame_RunClient() {
    if (core_hooks.frame_client) core_hooks.frame_client();
}

}  // namespace tesmar

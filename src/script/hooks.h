// What the script runtime needs from the layers above it. The owners fill these in while the engine starts; a hook that
// is empty is not called.
#pragma once

#include <cstdint>
#include <span>

#include "base/var.h"

namespace tesmar {

struct ENTITY;
struct STRING;

struct ScriptHooks {
    /// Compiles the Quill source that a WDL script includes; false when that fails.
    bool (*compile_quill)(const char* file) = nullptr;
    /// Counts one more object on the start window's progress bar.
    void (*count_object)() = nullptr;
    /// Reads the input devices, while the debugger holds a script.
    void (*update_input)() = nullptr;
    /// Tells the input layer that a text input begins or ends. The key ring is switched already.
    void (*text_input)(bool on) = nullptr;
    /// Refreshes WATCH_STR.
    void (*watch_text)() = nullptr;

    /// Whether a level is loaded.
    bool (*level_loaded)() = nullptr;
    /// The entity's name, else its model file, for the task list.
    const char* (*entity_label)(const ENTITY* entity) = nullptr;
    /// Carries out the pending save, save info or load info request at once and sets `result`.
    void (*process_request)() = nullptr;
    /// The instruction MOVE: moves `me` with that instruction's fixed mode by two vectors.
    void (*move)(const var* relative, const var* absolute) = nullptr;
    /// The instruction EMIT.
    void (*emit)(void* function, int32_t count, const var* position) = nullptr;
    /// Has this frame saved as an image in the save folder, under the name and number as `file_for_screen` takes them.
    void (*screenshot)(const char* name, int number) = nullptr;
    /// The string slots of a TEXT, for `text.string[i]`.
    std::span<STRING*> (*text_strings)(void* text) = nullptr;
};

/// The hooks, for filling and calling.
ScriptHooks& Script_Hooks();

}  // namespace tesmar

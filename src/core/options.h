// The switches that the command line sets for the rest of the engine. The reading itself is in app/command_line.h.
#pragma once

#include <cstdint>
#include <string>

namespace tesmar {

/// Bits of Options::input_devices.
enum InputDevice : uint32_t {
    kInputMouse = 0x1,
    kInputJoystickButtons = 0x2,
    kInputNav3D = 0x4,
    kInputJoystickAxes = 0x8,
    kInputAnyJoystick = kInputJoystickButtons | kInputNav3D | kInputJoystickAxes,
    kInputAll = kInputMouse | kInputAnyJoystick,
};

struct Options {
    std::string main_file;  ///< Upper case. Start-up settles its extension and removes its folder.

    // Diagnostics.
    bool log = false;         ///< -DIAG: write the log file.
    uint16_t run_number = 0;  ///< Tells the logs of several clients apart.

    // Memory.
    int size_setting = 40;  ///< -NX: megabytes of the level arena, from 1 to 2047. Other tables scale with it.

    // Sound and input.
    bool sound = true;                   ///< Off with -NS.
    bool joysticks = true;               ///< Off with -NJ, which also leaves out the 3D navigation and Wii devices.
    uint32_t input_devices = kInputAll;  ///< -NM and -NJ clear bits, as does a device that is not there.
    bool record_demo = false;            ///< -REC
    bool replay_demo = false;            ///< -RPL

    // Video.
    bool windowed = false;                ///< -WND: never full screen at the start.
    bool require_vertex_shaders = false;  ///< -EMU: hardware vertex processing only where it has vertex shaders.
    bool small_textures = false;          ///< -V3D: textures of at most 256 pixels.
    bool no_stencil = false;              ///< -W3D
    bool software_3d = false;             ///< -S3D
    int monitor = 0;                      ///< -MON: counted from 1; 0 when not given.

    // Start window.
    bool black_start_window = false;   ///< -BLACK
    bool hidden_start_window = false;  ///< -NWND

    // Multiplayer.
    int port = 0;  ///< -PORT: used in place of dplay_port; 0 when not given.
};

/// The options of this run.
inline Options& Options_Get() {
    static Options options;
    return options;
}

}  // namespace tesmar

// The per-frame input update: the keyboard as the window's messages left it, the mouse through DirectInput and the
// cursor, and up to two joysticks through winmm, written into the engine variables before the scripts run.
#pragma once

#include <cstdint>

#include "core/options.h"

namespace tesmar {

/// Finds the mouse and the joysticks, for the enable word of core/options.h; bits of devices that are not there are
/// cleared. -1 without any bit.
int Input_Init(uint32_t enabled);

/// The enable word as Input_Init left it: the bits of the devices that were found.
uint32_t Input_Devices();

/// Once a frame. 1 when the user has asked the engine to end (Ctrl+Alt+End or Ctrl+Alt+Del), else 0.
int Input_Update();

/// Opens DirectInput and the mouse device for the main window. 0, also when the mouse is not wanted.
int DI_Init(uint32_t enabled);
void DI_Close();

/// Forgets the keys of this frame and of the messages, as when the window loses the focus.
void Key_ClearTables();

/// Forgets the keys of this frame only, as text input begins or ends: while it lasts the frame's keys stay as they
/// are, so a key held before it does not count as held; a key still held after it counts again from the next frame.
void Input_ClearFrameKeys();

/// What the demo feeds in while it replays: movement and cursor, and the two joysticks' readings.
struct MouseReading {
    int32_t dx, dy, dz;
    int32_t x, y;
};
static_assert(sizeof(MouseReading) == 20);

/// The readings of this frame, which recording writes and replay replaces.
MouseReading& Input_MouseReading();
void* Input_JoystickReadings();  ///< two JOYINFOEX, 104 bytes
inline constexpr int kJoystickReadingBytes = 104;

/// While a demo replays, the mouse buttons come from the replayed button messages.
void Input_SetReplayedButtons(uint32_t bits);

/// Resets everything to a new run.
void Input_Reset();

}  // namespace tesmar

// Two joysticks through the winmm functions, each read whole once a frame into a JOYINFOEX that demos record.
#pragma once

#include <cstdint>

namespace tesmar {

/// Reads the capabilities and centres of winmm joysticks 0 and 1 and assigns them to engine joysticks 1 and 2.
/// The number assigned.
int Joy_Open();

/// Polls the joysticks, writes their buttons into the engine and the newly pressed ones into the events. The count.
int Joy_UpdateButtons();

/// Sets a button of an engine joystick (0 or 1) that no device polls, as another controller does; the next
/// Joy_UpdateButtons turns it into the button's variable and, when it went down, a press.
void Joy_SetButton(int stick, int button, bool down);

/// Writes the axes and hats of both joysticks, and joy_force.
void Joy_UpdateAxes();

/// The two JOYINFOEX readings.
void* Joy_Readings();

void Joy_Reset();

}  // namespace tesmar

// A 3D navigation device through its COM driver, when one is installed: its translation and rotation move the second
// engine joystick, and the first when no joystick is there; its keys are buttons.
#pragma once

namespace tesmar {

/// Connects the device. True when there is one with a sensor.
bool Nav3D_Open();
void Nav3D_Close();

/// True while a device with a sensor is connected.
bool Nav3D_HasSensor();

/// Reads the device into the joystick variables. A call of the driver that fails leaves this frame's values as they
/// were.
void Nav3D_Poll();

}  // namespace tesmar

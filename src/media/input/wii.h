// Remote controllers through the plugin library tsmwii.dll: up to four devices, of which the first feeds the second
// engine joystick, and the first too when no joystick is there.
#pragma once

#include <cstdint>

#include "core/plugins.h"

namespace tesmar {

inline constexpr char kWiiLibraryName[] = "tsmwii.dll";

/// Connects the library's devices. 1 when there is at least one, else 0; null forgets the library.
int Wii_Open(PluginHandle library);

/// Disconnects the devices, before the plugins are freed.
void Wii_Close();

/// Reads the first device into the joystick variables; nothing without one.
void Wii_Status();

/// The device handle for a script: the first below 0, the fourth above 3.
int32_t Wii_Handle(int index);

}  // namespace tesmar

// Starts and stops COM for the engine's thread, counting its users.
#pragma once

namespace tesmar {

/// Starts COM, unless an earlier call has. False if it cannot be started; that call is not counted.
bool Com_Init();

/// Undoes one Com_Init; the last one stops COM.
void Com_Exit();

}  // namespace tesmar

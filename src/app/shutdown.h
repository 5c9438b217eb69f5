// The shutdown sequence. Every step must cope with a subsystem that was never opened: it also runs after a failed
// start.
#pragma once

namespace tesmar {

/// Closes everything that start-up and the game have opened, and logs each group as it goes.
void Engine_Shutdown();

/// Frees every object that scripts have defined or created. May be called again.
void Engine_FreeObjects();

}  // namespace tesmar

// The physics world in a saved game: its settings, the collision containers, every body with its whole simulation
// state, and every joint.
#pragma once

#include "world/save/saved_game.h"

namespace tesmar {

/// SV_PHYSICS. It is empty while ENABLE_POLYCOLLISION is 0, and a file that has it is read into a new world.
SaveSection Phys_SaveSection();

}  // namespace tesmar

// The sections of a saved game that hold the level.
#pragma once

#include "world/save/saved_game.h"

namespace tesmar {

/// SV_LEVEL: the level's name and its dynamic entities. Static ones come back with the level itself.
SaveSection Save_LevelSection();

/// SV_PATH: the level's paths, if a script has changed them.
SaveSection Save_PathSection();

}  // namespace tesmar

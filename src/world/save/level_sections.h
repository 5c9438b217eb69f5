// The sections of a saved game that hold the level.
#pragma once

#include "core/objects/handle.h"
#include "world/save/saved_game.h"

namespace tesmar {

/// SV_LEVEL: the level's name and its dynamic entities. Static ones come back with the level itself.
SaveSection Save_LevelSection();

/// SV_PATH: the level's paths, if a script has changed them.
SaveSection Save_PathSection();

/// While a saved game is checked before it is loaded: whether an entity handle that a section behind the level's holds
/// will name an entity once the game is loaded.
bool Save_EntityComesBack(ObjectHandle handle);

}  // namespace tesmar

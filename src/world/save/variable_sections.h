// The sections of a saved game that hold the script's plain data.
#pragma once

#include <cstddef>

#include "world/save/saved_game.h"

namespace tesmar {

/// SV_VARS: the script's variables, but for those marked as info or as not to be saved.
SaveSection Save_VariableSection();

/// SV_INFO: the variables that describe a saved game, to be read without loading it.
SaveSection Save_InfoSection();

/// SV_STRINGS: the strings that scripts have changed.
SaveSection Save_StringSection();

/// SV_BMAPS: the bitmaps that hold a picture of the screen.
SaveSection Save_BitmapSection();

/// SV_SYS: the engine variables that describe the game rather than the machine.
SaveSection Save_EngineVariableSection();

/// SV_STRUCT: the blocks of memory given to Save_AddStruct.
SaveSection Save_StructSection();

/// Has saved games hold a block of memory, which must last as long as the script. False once there are 1023.
bool Save_AddStruct(void* address, size_t size);

/// Forgets those blocks.
void Save_ForgetStructs();

}  // namespace tesmar

// The views' section of a saved game.
#pragma once

namespace tesmar {

/// Writes every view of the list into the save buffer.
void Views_Save();

/// Reads a record for every view of the list. False, with no view changed, if the section holds fewer.
bool Views_Load();

/// Reads past the section as Views_Load would, changing nothing.
bool Views_Check();

}  // namespace tesmar

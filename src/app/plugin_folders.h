// What start-up loads merely because it lies in a certain folder: plugins, the port library and resource archives.
#pragma once

#include <string_view>

namespace tesmar {

/// Loads every plugin of a folder. No folder means tesmar_plugins, and one that ends in a point the current folder.
void Plugins_Load(std::string_view folder);

/// Loads the port library from tesmar_plugins, if it is there.
void Port_Open();

/// Opens the resource archives of the current folder.
void Wrs_LoadAll();

}  // namespace tesmar

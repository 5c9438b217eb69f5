// The interface that plugins of the older generation are given in place of the engine variable block.
#pragma once

namespace tesmar {

/// Fills the interface and hands it to the plugin loader. The script function table must be installed.
void Plugin_InitLegacyInterface();

}  // namespace tesmar

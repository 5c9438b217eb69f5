// The order of the sections in a saved game.
#pragma once

namespace tesmar {

/// Hands the world the sections of all layers.
void Engine_SetSaveOrder();

}  // namespace tesmar

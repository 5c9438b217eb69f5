// The life of the world within one run of the engine, and its share of every frame.
#pragma once

namespace tesmar {

/// Sets up the level arena and the model table, seeds the random numbers, and makes entities known to handles and to
/// WDL. The predefined materials may be made before or after. False after an error.
bool World_Open(int arena_megabytes);

/// Frees the level and all models. The arena stays: objects that are freed later may still lie in it.
void World_Close();

/// Frees the physics world and the arena, and empties the world's hooks: the last of the world's shutdown.
void Engine_ClosePhysicsNexus();

/// Once a frame, after the scripts: returns removed entities to the pool, animates those that were drawn, and gives
/// every dynamic entity its EVENT_FRAME and its placement.
void World_UpdateEntities();

}  // namespace tesmar

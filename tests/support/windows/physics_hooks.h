// For a test or a benchmark without src/app: levels open a physics world, and entities get their collision shapes.
#pragma once

#include "collision/shapes/container.h"
#include "physics/world/physics_world.h"
#include "world/world_hooks.h"

namespace tesmar {

inline void Test_ConnectPhysics() {
    CollisionHooks& hooks = world_hooks.collision;
    hooks.open_world = [] { Phys_Open(); };
    hooks.close_world = Phys_Close;
    hooks.open_shape = Phys_OpenEntity;
    hooks.close_shape = Phys_CloseEntity;
    hooks.move_shape = [](ENTITY& entity) { entity.shape->PlaceGeoms(); };
}

}  // namespace tesmar

// Drawing the entities that are not in the world: skies, and the entities of the 2D layers.
#pragma once

#include "base/var.h"

namespace tesmar {

struct ENTITY;

/// Draws an entity that has SHOW. A SKY entity goes into the view that is being drawn, if there is one. Any other is
/// drawn in front of its own view's camera, over a cleared depth buffer unless the one before it had the same layer.
void Ent_Render(ENTITY& entity, var layer);

/// Has the next layer entity clear the depth buffer, whatever its layer.
void Ent_ForgetLayer();

}  // namespace tesmar

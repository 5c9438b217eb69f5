// Sprites: one textured quad for the entity's frame, turned toward the camera unless it keeps its own angles.
#pragma once

#include "render/draw_context.h"

namespace tesmar {

/// Draws the object's entity as a sprite of its model's frame. A sky sprite stands where `object.position` says.
void Sprite_DrawEntity(DrawContext& object);

/// Draws the sprite with these angles, whatever its own: the faces of a cube sky.
void Sprite_DrawTurned(DrawContext& object, Euler angles);

}  // namespace tesmar

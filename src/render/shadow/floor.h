// The floor below an entity: a trace straight down finds it, and gives the entity the floor's light, fog and colour,
// FLOOR_DIST, and in the decal mode of a view a shadow decal on the floor. Entities that do not move are traced once.
#pragma once

#include "render/draw_context.h"

namespace tesmar {

/// The floor update of an object's entity, before it is drawn in the view.
void Shadow_UpdateEntity(DrawContext& object);

/// Once a frame, before the first view: when the shadow mode has changed, every entity's decal that the new mode does
/// not show goes, drawn or not.
void Shadow_FollowMode();

/// The floor update of a new entity, outside of any view.
void Shadow_InitEntity(ENTITY& entity);

/// An entity whose shadow decal was drawn: it shows again.
void Shadow_DecalKeep(ENTITY& entity);

/// An entity whose shadow decal was not drawn: hidden while it has SHADOW, ended without it.
void Shadow_DecalRelease(ENTITY& entity);

/// Forgets the shadow texture and the error of a level without meshes, for a new run of the engine.
void Shadow_Reset();

}  // namespace tesmar

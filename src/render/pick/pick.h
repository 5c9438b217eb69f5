// Finding the entity under the mouse. Whatever a view draws is also tested against the mouse ray, and the nearest hit
// wins; a hit on the level hides what lies behind it. The tests cost nothing in a view that does not pick.
#pragma once

#include <span>

#include "gfx/mesh/mesh_vertex.h"
#include "render/draw_context.h"

namespace tesmar {

/// Casts the ray through a pixel of the view, and publishes it in MOUSE_POS3D and MOUSE_DIR3D.
void Pick_Begin(const ViewState& view, int x, int y);

/// Tests the posed triangles of the object's model, placed by `matWorld`. Once for each object is enough.
void Pick_TestMesh(const DrawContext& object);

/// Tests a convex polygon, placed by `matWorld`.
void Pick_TestFan(const DrawContext& object, std::span<const MeshVertex> ring);

/// Pick_TestFan for a sprite that is within MOUSE_RANGE.
void Pick_TestSprite(const DrawContext& object, std::span<const MeshVertex> quad);

/// The entity of the nearest hit since Pick_Begin; null for none and for the level.
ENTITY* Pick_Result();

}  // namespace tesmar

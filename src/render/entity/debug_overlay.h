// What a developer can ask to see of the meshes that are drawn: their triangles as lines, and the boxes with which
// entities collide. D3D_LINES with its 1.0 bit asks for both, so does a WIREFRAME view, and so does `watched` for the
// entity that it names.
#pragma once

#include <cstdint>

#include "render/draw_context.h"

struct ID3DXMesh;

namespace tesmar {

/// Whether the object's overlay is asked for.
bool Debug_OverlayWanted(const DrawContext& object);

/// Draws the triangles of a subset of the mesh again as lines of `color`, 0xAARRGGBB, a little in front of the
/// faces, under the transforms that are set.
void Debug_DrawWireframe(ID3DXMesh* mesh, int subset, uint32_t color);

/// The box that the entity collides with, in the entity's own axes: its own for a terrain or with both NARROW and FAT,
/// else the standard box of NARROW or of FAT. None for an entity with neither, and none for a PASSABLE one unless it is
/// `watched`. Half transparent in the translucent pass.
void Debug_DrawHullBox(const DrawContext& object);

}  // namespace tesmar

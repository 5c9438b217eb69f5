// Drawing models, terrains and the meshes of levels: one device mesh for each, one draw call for each subset, with its
// skins, its material's colours or effect, and the entity's light and transparency.
#pragma once

#include <cstdint>

#include "render/draw_context.h"

namespace tesmar {

struct DeviceMaterial;

/// The transform from the entity's model into the world, in Direct3D axes: scale, rotation and position. A terrain is
/// not turned, and the placed chunks of a terrain need no transform at all.
Mat4 Ent_WorldMatrix(ENTITY& entity);

/// Draws the object's model, or its detail variant; in the shadow-volume pass only its shadow.
void Mesh_DrawEntity(DrawContext& object);

/// Draws one mesh of a level, or of the level that a map entity shows, with the level's surfaces and lightmaps.
void LevelMesh_Draw(DrawContext& object);

/// The states that a subset of the entity is drawn with, by `flags` in place of its own: light colour, fog, blending,
/// material and its skin on stage 0. Returns the opacity that the device material got.
float Mesh_SetEntityStates(DrawContext& object, BMAP* skin, uint32_t flags);

/// The layers of a terrain: its lightmap, if it has one, lit below the skin, and over them the detail map, whose
/// coordinates repeat DETAIL_SIZE times across the skin; without a lightmap stage 0 keeps the lit skin.
void Stage_SetTerrainLayers(BMAP* lightmap, BMAP* skin, BMAP* detail);

/// Stage 0 lights the lightmap, stage 1 puts the texture over it; with no lightmap only the texture is drawn.
void Stage_SetLightmap(BMAP* lightmap, BMAP* texture);

}  // namespace tesmar

// The skins of a model and their materials. Indices count from 0.
#pragma once

#include "world/model/model_record.h"

namespace tesmar {

/// Whether a skin of the mesh is a subset that triangles lie on, rather than a texture layer: its bitmap carries the
/// mark, or, when its picture is missing and it has none, the triangles of any level of detail say so, which takes a
/// look at every triangle.
bool Mesh_IsSubsetSkin(const MeshData& mesh, uint32_t skin, const BMAP* bitmap);

/// Whether the skin, which may be null, has alpha, or its material, if any, is not opaque.
bool Skin_IsTranslucent(const BMAP* skin, const MATERIAL* material);

/// A skin of the entity's model, or a frame of its sprite; null if there is none of that number.
BMAP* Ent_GetSkin(const ENTITY& entity, int index);

/// Replaces a skin in the entity's model and its chunks, adding slots as needed, or a frame of its sprite. Returns the
/// bitmap, which stays the caller's, or null if there is no such slot.
BMAP* Ent_SetSkin(ENTITY& entity, BMAP* bitmap, int index);

/// Gives a skin a material, adding slots as needed; a null material only asks. Returns the skin's material.
MATERIAL* Skin_SetMaterial(ENTITY& entity, MATERIAL* material, int index);

}  // namespace tesmar

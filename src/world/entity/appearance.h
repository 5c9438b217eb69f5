// The model, the material and the textures that an entity shows.
#pragma once

#include <string_view>

#include "world/entity/entity.h"

namespace tesmar {

/// The flags with which an entity's model is loaded: a level that is only being viewed may lack some in silence.
uint32_t Ent_ModelLoadFlags();

/// Attaches a model, with new bones and, if the entity has none, a material. Null raises "Can't open file" and changes
/// nothing. False if that has aborted the engine.
bool Ent_SetModel(ENTITY& entity, ModelRecord* model);

enum class MorphMode {
    kModel,
    kSkin,  ///< The entity keeps its model and borrows the other's pictures.
};

/// Loads a model that a script has named, and attaches it. False for an empty name or a missing file.
bool Ent_Morph(ENTITY& entity, std::string_view file, MorphMode mode = MorphMode::kModel);

/// Reads the entity's model file again. False if it is missing.
bool Ent_Reload(ENTITY& entity);

/// Sets POLYGON for a map entity or a terrain, which cannot collide as a box.
void Ent_MarkGeometryModel(ENTITY& entity);

/// The model's own material, or else the predefined one that suits the model and the entity's flags; may be null.
MATERIAL* Ent_DefaultMaterial(const ENTITY& entity);

/// Makes the entity's textures and meshes now, so that its first frame does not stall. Nothing without a device.
void Ent_Preload(ENTITY& entity);

/// Ends the entity's decals and releases what the device holds of its model.
void Ent_Purge(ENTITY& entity);

/// Ends the entity's decals.
void Ent_KillDecals(ENTITY& entity);

/// A skin, a sprite's frame or a level's texture, counted from 1, with its texture made; below 1 the one that the
/// entity shows, which a level has not. Null if there is none.
BMAP* Ent_GetSkinBmap(ENTITY& entity, int number);

/// Computes the alpha channel of a frame of the entity's sprite, counted from 1, or for 0 of all its frames, by an
/// alpha mode of Bmap_MakeAlphaTexture. Returns the number of frames: 0 for an entity that is no sprite.
int Ent_SpriteAlpha(ENTITY& entity, int frame, int alpha_mode);

}  // namespace tesmar

// Private copies of a model, for an entity whose skins or vertices are to differ from those of its like.
#pragma once

namespace tesmar {

struct ENTITY;

/// Gives the entity a model record with skin slots of its own; the geometry stays shared. False without a mesh.
bool Ent_CloneModel(ENTITY& entity);

/// The same, with frames and device meshes of its own as well.
bool Ent_CloneMesh(ENTITY& entity);

/// Frees the entity's clone, if it has one, and gives it back the model that was cloned. To be called before an entity
/// is removed or gets another model.
void Ent_FreeClone(ENTITY& entity);

}  // namespace tesmar

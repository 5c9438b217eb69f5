// Layer entities: an ENTITY wrapped in a layer object, drawn inside a 2D layer through a view of its own, or as a
// sky about the camera of every view. Scripts define them with the blocks ENTITY and SKY and with ent_createlayer,
// and hold the embedded entity.
#pragma once

#include <cstddef>

#include "ui/layers/layer_list.h"
#include "world/entity/entity.h"

namespace tesmar {

struct LayerEntity {
    LayerHead head;  ///< pos_x and pos_y are kept in saved games and read nowhere else
    ENTITY* entity;  ///< `body`
    ENTITY body;
};
static_assert(sizeof(LayerEntity) == kLayerEntityHeadSize + 1360 &&
              offsetof(LayerEntity, body) == kLayerEntityHeadSize);

/// The layer entity around an embedded entity, or null for any other entity.
LayerEntity* Layer_EntityOf(ENTITY* entity);

/// A listed layer entity with the defaults of an entity and, for a name, a POINTER of that name to its entity. Null
/// after an error.
LayerEntity* Layer_NewEntity(const char* name);

/// Sorts the record into the layer list and links its entity into the chain of layer entities.
void Layer_FinishEntity(LayerEntity& record);

/// What a Quill declaration of an ENTITY makes: an anonymous layer entity, whose entity is returned.
ENTITY* Layer_EntityCreateEmpty(ENTITY* storage, const char* name);

/// Finishes a declared layer entity once its members are set: loads its model_file and takes its layer.
const char* Layer_EntityDefine(ENTITY* entity);

/// The core of ent_createlayer: a layer entity showing a model, with entity flags2 bits (SKY makes a sky).
ENTITY* Layer_CreateEntity(const char* model_file, uint32_t flags2, var layer);

/// Draws the visible sky entities, in the sky step of each view.
void Layers_DrawLateEntities();

/// Adds the keywords ENTITY and SKY, and lets entities be found by the handles of layer entities.
void Wdl_AddLayerEntityKeywords();

/// Ends the layer entity around an entity that has been removed; it leaves the list before the next drawing.
void Layer_RemoveEntity(ENTITY& entity);

/// Frees the layer entities that have been removed. Call it where no walk over the list is under way.
void Layer_PurgeRemovedEntities();

/// Forgets the removed layer entities without releasing what their entities used, for the end, when the models are
/// gone already; their records are freed with the list.
void Layer_ForgetRemovedEntities();

/// Whether an address that a script holds is the entity of a layer entity that has been removed, whether its record
/// still waits for the purge or is among the last ones freed. Only the address is looked at.
bool Layer_IsRemovedEntity(const void* entity);

/// Whether an address is the entity of a listed layer entity that has not been removed. Only the address is looked at.
bool Layer_IsLiveEntity(const void* entity);

}  // namespace tesmar

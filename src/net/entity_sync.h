// Entity updates between server and clients.
#pragma once

#include <cstdint>

#include "net/wire/messages.h"
#include "world/entity/placement.h"

namespace tesmar::net {

/// Takes from the changes what the send mask keeps back. 0 when nothing is left to send; otherwise 520 for an update
/// that must arrive, 512 for one that may be lost.
int32_t Net_FilterDirty(EntityChanges& changes, uint32_t send_mask);

/// Writes the groups of the changes into the clients' batch, which must be aimed already.
void Net_WriteEntityUpdate(const ENTITY& entity, const EntityChanges& changes);

/// The model file that a peer names, if it is a plain file of the game's that an entity can show; empty otherwise, and
/// nothing loaded. An image is read through before its name is let pass, since a bad one would end the game.
std::string Net_PeerModelFile(std::string_view name);

/// Whether a server sends the entity at all.
bool Net_IsReplicated(const ENTITY& entity);

enum class RefMode {
    kKnown,   ///< Only an entity that this machine has.
    kCreate,  ///< Or a new one under that id.
};

/// The entity that a received id names; null for none, or without a level.
ENTITY* Net_ReadEntityRef(int32_t id, RefMode mode);

/// Applies one group of an entity's update on a client.
void Net_ApplyEntityGroup(const EntityGroupMsg& group);

/// Carries the client's entities on between two updates.
void Net_SmoothEntities();

}  // namespace tesmar::net

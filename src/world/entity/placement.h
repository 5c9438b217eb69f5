// Placement: finding out what scripts have changed in an entity, and bringing all that depends on it up to date.
#pragma once

#include <cstdint>

#include "world/entity/entity.h"

namespace tesmar {

/// What differs between an entity and one of its snapshots. The four bytes are also what the network sends.
struct EntityChanges {
    enum Model : uint8_t { kFile = 1, kScale = 2, kSkin = 4, kAmbient = 8, kAlbedo = 16, kAttachment = 32 };
    /// kGround, a change of x or y, always comes with kPosition.
    enum Motion : uint8_t { kPosition = 1, kPan = 2, kTilt = 4, kRoll = 8, kFrame = 16, kGround = 32 };
    enum Look : uint8_t { kLightRange = 1, kColor = 2, kAlpha = 4, kUv = 8, kFlags = 32 };
    static constexpr uint8_t kAngles = kPan | kTilt | kRoll;

    uint8_t model = 0, motion = 0, look = 0;
    bool material = false;

    bool Any() const { return model || motion || look || material; }
};

enum class PlaceMode {
    kLocal,      ///< Each frame: against `applied`, which it updates.
    kJoining,    ///< For a joining client: against `initial`, which stays.
    kBroadcast,  ///< Before a server sends: against `broadcast`, which it updates.
    kFirst,      ///< For a new entity: model, material, position and scale against `applied`, which stays.
};

/// Compares the entity with a snapshot, attaches the models and the material that it names, and, in the two local
/// modes, updates its floats, bounds, leaves and links. A new material's event runs, and may remove the entity.
EntityChanges Ent_Place(ENTITY& entity, PlaceMode mode);

/// For an entity that another machine moves, whose position, angles and their floats have been set: brings its
/// leaves, links and shape up to date, and takes the new place into `applied`. The next placement then sees no
/// change, and leaves the entity's history to the one who set it.
void Ent_FollowMotion(ENTITY& entity);

/// Loads and attaches the models whose names a script has stored in the entity, and points the fields at their records.
/// Where a model cannot be had, the old one stays.
void Ent_AttachNamedModels(ENTITY& entity);

/// The fields that placement compares, as they are now.
EntitySnapshot Ent_Snapshot(const ENTITY& entity);

/// Copies the position and the angles into their floats, and notes whether the matrix has to follow.
void Ent_SyncFloats(ENTITY& entity);

/// Ent_SyncFloats, and brings `matrix` up to date; a terrain's never turns. Call it before using the matrix.
void Ent_UpdateMatrix(ENTITY& entity);

/// Takes the entity as it stands for placed: floats, bounds, and `applied` from the model file to ALPHA. Its leaf list
/// is emptied. A light that was set stays a change for the next placement.
void Ent_CommitState(ENTITY& entity);

/// Ent_CommitState, and finds the entity's leaves.
void Ent_CommitAndLink(ENTITY& entity);

/// Adds the float position to the entity's history.
inline void Ent_PushTimeStamp(ENTITY& entity, float time) { entity.pos_history.Push(time, entity.float_pos); }

/// Makes `parent`, if there is one, the entity's PARENT, and takes the entity's position and angles as relative to it.
void Ent_PlaceRelative(ENTITY& entity, ENTITY* parent);

/// Whether the entity has a model to collide with, and is part of the world.
bool Ent_NeedsCollider(const ENTITY& entity);

}  // namespace tesmar

// One query of the shape engine: a ray, or an entity's hull, sent from one point to another.
//
// A run gathers the contacts of that probe with the entities near its way and with the level, and takes the nearest
// that the mode accepts. Movement, traces, the rotation test and the tunnelling check of rigid bodies are made of runs.
#pragma once

#include <cmath>
#include <optional>

#include "collision/events.h"
#include "collision/geometry/surface_hit.h"
#include "collision/modes.h"
#include "collision/results.h"
#include "collision/shapes/collision_mesh.h"

namespace tesmar {

inline constexpr int kNoGroup = -1;

struct CollQuery {
    Vec3 start = {}, end = {};
    CollisionMode mode = 0;
    EntityRef entity = {};  ///< The one that moves or traces, if any. With USE_BOX its hull is the probe.
    EntityRef ignore = {};  ///< What IGNORE_YOU passes through.
    Vec3 requested = {};    ///< The whole movement of which this is a step, for BOUNCE in push events.
    int group = kNoGroup;   ///< Rigid bodies of this group are passed through.
};

struct CollContact : SurfaceHit {
    EntityRef owner;  ///< None for the level.
    bool passable;
    bool box_sweep = false;                  ///< Made by the box against box sweep, not against polygons.
    std::optional<TriangleSource> triangle;  ///< Nothing for a contact with an entity's box.
};

struct CollResult {
    std::optional<CollContact> hit;
    /// The free way: to the hit, which is 0 or less for a probe that starts in contact; else the query's length.
    float distance = 0;
    Vec3 direction = {};  ///< Of length 1, or zero for a query without length.

    bool starts_in_passable = false;
    bool met_passable = false;
    EntityRef passable_entity;

    /// For SCAN_TEXTURE. Nothing after a hit on a mesh, whose details go straight to the variables.
    std::optional<SurfaceDetails> surface = SurfaceDetails{};

    /// The entity that was hit; null for the level, for no hit, and once an event has removed it.
    ENTITY* HitEntity() const { return hit ? hit->owner.Get() : nullptr; }
};

/// Runs the query. After a hit, and only then, it writes the result variables and sends the shoot and sonar events.
CollResult Collide_RunTrace(const CollQuery& query);

/// What the probe cuts while it stands at `position`, if anything. Writes no result variables.
std::optional<CollContact> Collide_TestAt(CollQuery query, Vec3 position);

/// Writes the result variables of a run in the given mode; without a hit they are reset.
void Collide_WriteResults(const CollResult& result, CollisionMode mode);

/// The nearest value toward zero on the grid of a `var`. Lengths beyond the range of a `var` stay as long as they are.
inline float Float_ToVarPrecision(float value) { return std::trunc(value * kVarOne) / kVarOne; }

}  // namespace tesmar

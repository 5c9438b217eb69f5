// What a query sends through the world, and the contacts it has with each kind of obstacle.
//
// A probe is a ray, or the hull box of the query's entity. Against polygons a hull is the ellipsoid inside its box;
// against an entity that is met as a box, it is the box itself.
#pragma once

#include <vector>

#include "collision/geometry/oriented_box.h"
#include "collision/query/query.h"

namespace tesmar {

struct Probe {
    bool hull = false;          ///< Else a ray.
    Vec3 start = {}, end = {};  ///< Of the ray, or of the hull's centre.
    Vec3 direction = {};        ///< Of length 1; zero for a probe that stands.
    float length = 0;
    Vec3 half_extents = {};
    Mat3 axes = Mat_Identity();
    float radius = 0;  ///< Of a sphere about the hull's centre that holds it.
    Box bounds = {};   ///< Holds the whole way of the probe.

    OrientedBox BoxAt(Vec3 centre) const { return {centre, axes, half_extents}; }
};

/// The hull of an entity in its own axes, from its origin, as movement meets it: NARROW alone or FAT alone picks a
/// standard box, else the entity's own. Sides that are not above 0 become 1.
Box Collide_EntityHull(const ENTITY& entity);

/// How far that hull may reach from the entity's origin at any angle, at least: read from the `var`s that hold it,
/// without building the box, for a quick look at many entities.
float Collide_HullReachAtAnyAngle(const ENTITY& entity);

/// That hull where the entity stands, turned with it.
OrientedBox Collide_HullBox(const ENTITY& entity);

/// The probe of a query whose points are on the `var` grid. With `hull`, the points are the entity's origin.
Probe Probe_Make(const CollQuery& query, bool hull);

/// Where contacts go, tagged with what they belong to.
struct ContactSink {
    std::vector<CollContact>& contacts;
    EntityRef owner;
    bool passable;
};

/// The contacts of the probe with a placed triangle mesh.
void Probe_GatherMesh(const Probe& probe, const PlacedMesh& mesh, const ContactSink& sink);

/// The contacts of the probe with an entity that is met as its hull box.
void Probe_GatherBox(const Probe& probe, const ENTITY& entity, const ContactSink& sink);

}  // namespace tesmar

// Rays meet meshes through ODE; hulls meet them through the swept ellipsoid. An entity without POLYGON is met as its
// hull box, derived from its flags as the mover's is, whether a hull or a ray meets it.
#include "collision/query/probe.h"

#include <algorithm>

#include "collision/geometry/swept_hull.h"
#include "collision/shapes/ode.h"
#include "world/entity/entity.h"
#include "world/entity/geometry.h"

namespace tesmar {
namespace {

// Turns a query into a probe, then tests that probe against one obstacle at a time and appends
// what it finds to the sink's list, tagged with the sink's owner and passable flag. Contacts are
// neither sorted nor filtered by mode here; the caller weighs them once gathering is done. The
// moving hull and an obstacle's box come from the same hull functions, so both follow the same
// size rules. Ray queries share one ray geom and buffer, so a ray's contacts must be copied out
// before the next ray is cast.
constexpr size_t kFirstRayContacts = 10;

/// One ray and one contact buffer serve every ray query; the buffer grows only when a collision fills it.
struct RayState {
    dGeomID ray = nullptr;
    std::vector<dContactGeom> buffer = std::vector<dContactGeom>(kFirstRayContacts);
} ray_state;

dGeomID RayAlong(const Probe& probe) {
    if (!ray_state.ray) {
        Ode_Start();
        ray_state.ray = dCreateRay(nullptr, 1);
    }
    dGeomRaySet(ray_state.ray, probe.start.x, probe.start.y, probe.start.z, probe.direction.x, probe.direction.y,
                probe.direction.z);
    dGeomRaySetLength(ray_state.ray, probe.length);
    return ray_state.ray;
}

void GatherRay(const Probe& probe, const PlacedMesh& mesh, const ContactSink& sink) {
    // A standing ray has no contacts with meshes. The length was cut to the var grid, so a way
    // shorter than one grid step ends here too.
    if (probe.length <= 0) return;
    dGeomID ray = RayAlong(probe);
    dGeomID geom = mesh.Geom();
    size_t count = Ode_Collide(geom, ray, ray_state.buffer);
    // A full buffer may have cut contacts off, so it doubles, 10 to 20 to 40, and the collision
    // runs again until there is room to spare or the cap is reached.
    while (count == ray_state.buffer.size() && count < kMaxOdeContacts) {
        ray_state.buffer.resize(std::min(count * 2, kMaxOdeContacts));
        count = Ode_Collide(geom, ray, ray_state.buffer);
    }
    for (const dContactGeom& found : std::span(ray_state.buffer).first(count)) {
        const Vec3 point = Ode_ToVec(found.pos);
        // The sign of the normal matters: AcceptsContact drops a contact whose normal points along
        // the way.
        CollContact contact = {
            {Vec_Distance(point, probe.start), point, -Ode_ToVec(found.normal)}, sink.owner, sink.passable};
        // side1 belongs to the first geom of the collision, so the mesh must stay the first
        // argument above.
        contact.triangle = mesh.mesh->Source(static_cast<uint32_t>(found.side1));
        sink.contacts.push_back(std::move(contact));
    }
}

void GatherHull(const Probe& probe, const PlacedMesh& mesh, const ContactSink& sink) {
    const SweptBox hull = {probe.half_extents, probe.axes, probe.start, probe.end, probe.direction};
    std::vector<SweptContact> found;
    Collide_SweptTriMesh(mesh.mesh->Tree(), mesh.pose.position, mesh.pose.axes, hull, found);
    for (const SweptContact& hit : found) {
        CollContact contact = {hit, sink.owner, sink.passable};
        contact.triangle = mesh.mesh->Source(hit.triangle);
        sink.contacts.push_back(std::move(contact));
    }
}

}  // namespace

Box Collide_EntityHull(const ENTITY& entity) {
    Box box = Ent_GetHullBox(entity);
    for (int axis = 0; axis < 3; ++axis) {
        // The low side stays put: 5 to 5 becomes 5 to 6, and 8 to 2 becomes 8 to 9.
        if (!(box.max[axis] - box.min[axis] > 0)) box.max[axis] = box.min[axis] + 1;
    }
    return box;
}

float Collide_HullReachAtAnyAngle(const ENTITY& entity) {
    const HullCorners hull = Ent_GetHullCorners(entity);
    int64_t reach = 0;
    const auto side = [&reach](int64_t low, int64_t high) {
        // As in the box itself, a side that is not above 0 is one unit.
        if (!(high > low)) high = low + kVarOne;
        // Keeps the farthest side from the origin: -24 to 40 gives 40, -50 to 10 gives 50.
        reach = std::max({reach, -low, high});
    };
    side(hull.min.x, hull.max.x);
    side(hull.min.y, hull.max.y);
    side(hull.min.z, hull.max.z);
    return Reach_AtAnyAngle(static_cast<float>(reach) / kVarOne);
}

OrientedBox Collide_HullBox(const ENTITY& entity) {
    const Box box = Collide_EntityHull(entity);
    const Mat3 axes = Mat_FromAngle(entity.angle);
    // With z from -24 to 40, the half extent is 32 and the centre lies 8 along the entity's own z
    // axis.
    return {Vec_VarToFloat(entity.pos) + Vec_MulMat((box.min + box.max) / 2, axes), axes, (box.max - box.min) / 2};
}

Probe Probe_Make(const CollQuery& query, bool hull) {
    Probe probe;
    probe.start = query.start;
    probe.end = query.end;
    const ENTITY* entity = query.entity.Get();
    if (hull && entity) {
        const OrientedBox box = Collide_HullBox(*entity);
        // Only the turned offset from origin to centre is kept, so the query's points may differ
        // from where the entity stands, but its angle must already be set.
        const Vec3 centre = box.centre - Vec_VarToFloat(entity->pos);
        probe.hull = true;
        probe.axes = box.axes;
        probe.half_extents = box.half_extents;
        probe.radius = Vec_Length(probe.half_extents);
        probe.start += centre;
        probe.end += centre;
    }
    probe.length = Float_ToVarPrecision(Vec_Distance(query.start, query.end));
    probe.direction = Vec_NormalizeUnit(query.end - query.start);
    const Vec3 reach = {probe.radius, probe.radius, probe.radius};
    // A way from x 0 to 100 with radius 10 gives bounds from -10 to 110; a ray's radius is 0.
    probe.bounds = {Vec_Min(probe.start, probe.end) - reach, Vec_Max(probe.start, probe.end) + reach};
    return probe;
}

void Probe_GatherMesh(const Probe& probe, const PlacedMesh& mesh, const ContactSink& sink) {
    if (probe.hull) {
        GatherHull(probe, mesh, sink);
    } else {
        GatherRay(probe, mesh, sink);
    }
}

void Probe_GatherBox(const Probe& probe, const ENTITY& entity, const ContactSink& sink) {
    const OrientedBox target = Collide_HullBox(entity);
    const std::optional<SurfaceHit> hit =
        probe.hull ? Box_SweepFind(probe.BoxAt(probe.start), target, probe.direction, probe.length)
                   : Box_SegmentHit(target, probe.start, probe.direction, probe.length);
    if (!hit) return;
    CollContact contact = {*hit, sink.owner, sink.passable};
    contact.box_sweep = probe.hull;
    sink.contacts.push_back(std::move(contact));
}

}  // namespace tesmar

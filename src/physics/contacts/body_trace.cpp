// The ray meets the level's solid mesh and the entities whose regions the way crosses. Like a trace it passes the
// body's own entity, passable entities, and bodies of the body's own group other than 1.
#include "physics/contacts/body_trace.h"

#include <array>

#include "collision/shapes/container.h"
#include "collision/shapes/level_meshes.h"
#include "collision/shapes/ode.h"
#include "physics/bodies/body.h"
#include "world/region/region_tree.h"

namespace tesmar {
namespace {

constexpr size_t kRayContacts = 8;

/// The ray is reused; it lives as long as the process, like ODE.
dGeomID Ray() {
    static dGeomID ray = [] {
        Ode_Start();
        return dCreateRay(nullptr, 1);
    }();
    return ray;
}

void Nearest(dGeomID ray, dGeomID other, std::optional<float>& best) {
    std::array<dContactGeom, kRayContacts> contacts;
    const size_t count = Ode_Collide(ray, other, contacts);
    for (size_t i = 0; i < count; ++i) {
        const float depth = static_cast<float>(contacts[i].depth);
        if (!best || depth < *best) best = depth;
    }
}

bool Passes(const Body& body, const ENTITY& other) {
    if (&other == body.GetEntity() || !other.shape || (other.flags & EntFlag::PASSABLE)) return true;
    const PhysicsBody* second = Body_Of(other);
    return second && second->GetGroup() == body.GetGroup() && body.GetGroup() != 1;
}

}  // namespace

std::optional<float> Phys_TraceBody(const Body& body, Vec3 from, Vec3 to) {
    Vec3 direction = to - from;
    const float length = Vec_Normalize(direction);
    if (!(length > 0)) return std::nullopt;
    const dGeomID ray = Ray();
    dGeomRaySetLength(ray, length);
    dGeomRaySet(ray, from.x, from.y, from.z, direction.x, direction.y, direction.z);

    std::optional<float> best;
    if (const std::optional<PlacedMesh> level = LevelColl_Solid()) Nearest(ray, level->Geom(), best);
    std::vector<ENTITY*> near;
    Region_ForEach({Vec_Min(from, to), Vec_Max(from, to)}, [&](const RegionItem& item) {
        if (item.entity && item.kind == LinkKind::kEntity) near.push_back(item.entity);
    });
    for (ENTITY* other : near) {
        if (Passes(body, *other)) continue;
        const ModelMDL& shape = other->body ? other->shape->GetActiveShape() : other->shape->GetPolygonShape();
        if (dGeomID geom = shape.GetGeom()) Nearest(ray, geom, best);
    }
    return best;
}

}  // namespace tesmar

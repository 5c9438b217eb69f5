/*
 * Finds the volume integrals of a container's polygon mesh by model, frame and scale, computes
 * them on a miss, and turns them into a tensor for the mass asked for.
 */
#include "physics/bodies/mass_cache.h"

#include <map>
#include <tuple>

#include "collision/shapes/container.h"
#include "world/entity/entity.h"

namespace tesmar {
namespace {

/// Model, frame and scale: the same triangles, so the same integrals.
using MassKey = std::tuple<const ModelRecord*, var, float, float, float>;

std::map<MassKey, VolumeIntegrals> mass_cache;

VolumeIntegrals Integrate(const ModelMDL& shape) {
    const std::optional<PlacedMesh> mesh = shape.GetSolidMesh();
    // Empty integrals are cached like real ones, so a shape without a solid mesh is asked for it
    // once per key.
    if (!mesh) return {};
    return Poly_Integrate(mesh->mesh->Vertices(), mesh->mesh->Triangles());
}

}  // namespace

std::optional<InertiaTensor> MassCache_Inertia(const ModelContainer& container, float mass) {
    const ModelMDL& shape = container.GetPolygonShape();
    const ENTITY& entity = container.GetEntity();
    const Vec3 scale = shape.GetScale();
    // The model counts by address, so entries must go before that address can be reused.
    const MassKey key = {entity.model, Var_ToInt(entity.frame), scale.x, scale.y, scale.z};
    auto found = mass_cache.find(key);
    if (found == mass_cache.end()) found = mass_cache.emplace(key, Integrate(shape)).first;
    return Poly_Inertia(found->second, mass);
}

void MassCache_Clear() { mass_cache.clear(); }

}  // namespace tesmar

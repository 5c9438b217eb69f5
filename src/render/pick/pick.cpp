// The ray runs in engine axes from the near plane through the mouse pixel; in an orthographic view every pixel's ray
// runs straight ahead. Each test carries it into the space of the
// object through the inverse of `matWorld`, without making its direction unit again, so that a hit's ray parameter
// stays a world distance and hits on different objects compare directly.
#include "render/pick/pick.h"

#include <algorithm>
#include <limits>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "render/pick/ray.h"
#include "world/entity/entity.h"
#include "world/entity/entity_pool.h"
#include "world/model/frames.h"
#include "world/model/mesh_data.h"

namespace tesmar {
namespace {

struct PickState {
    bool active = false;
    Ray ray{};  ///< Engine axes.
    float best = std::numeric_limits<float>::max();
    ObjectHandle handle = 0;  ///< Of the entity of the best hit; 0 for none, or for the level.
    ENTITY* entity = nullptr;
    float range = 0;
};

PickState pick;

bool Pickable(const ENTITY* entity) { return !entity || !(entity->flags2 & (EntFlag2::UNTOUCHABLE | EntFlag2::SKY)); }

/// Whether the object takes part at all, and an entity's nearest point lies within MOUSE_RANGE.
bool InRange(const DrawContext& object) {
    if (!pick.active || !object.entity || !Pickable(object.entity)) return false;
    return std::sqrt(object.entity->camera_distance_sq) - object.entity->radius <= pick.range;
}

/// The ray in the object's space, in Direct3D axes as `matWorld` has them.
std::optional<Ray> ObjectRay() {
    const Ray d3d = {Vec_SwapYZ(pick.ray.origin), Vec_SwapYZ(pick.ray.direction)};
    return engine.matWorld ? Ray_ToObject(d3d, *engine.matWorld) : std::optional<Ray>(d3d);
}

/// From the near plane through the pixel, away from the eye.
Ray PerspectiveRay(const Camera& camera, int x, int y) {
    // The pixel's direction at depth 1, as (right, up, depth) from the eye.
    const float right = camera.scale_x != 0 ? (static_cast<float>(x) - camera.center_x) / camera.scale_x : 0;
    const float up = camera.scale_y != 0 ? (camera.center_y - static_cast<float>(y)) / camera.scale_y : 0;
    const Vec3 through = Vec_FromViewAxes({right, up, 1}, camera.axes);
    return {camera.eye + through * camera.near_clip, Vec_NormalizeUnit(through)};
}

/// Straight ahead from the point of the near plane that the projection puts on the pixel: the extents span the
/// viewport, left to right and top to bottom.
Ray OrthoRay(const Camera& camera, int x, int y) {
    const OrthoExtents& e = camera.extents;
    const float across =
        static_cast<float>(x - camera.rect.left) / static_cast<float>(std::max(camera.rect.Width(), 1));
    const float down = static_cast<float>(y - camera.rect.top) / static_cast<float>(std::max(camera.rect.Height(), 1));
    const Vec3 seen = {e.left + across * (e.right - e.left), e.top - down * (e.top - e.bottom), camera.near_clip};
    return {camera.eye + Vec_FromViewAxes(seen, camera.axes), Vec_FromViewAxes({0, 0, 1}, camera.axes)};
}

void Keep(const DrawContext& object, float distance) {
    pick.best = distance;
    pick.entity = object.entity;
    pick.handle = object.entity ? object.entity->handle : 0;
}

}  // namespace

void Pick_Begin(const ViewState& view, int x, int y) {
    const Camera& camera = view.camera;
    pick = {};
    pick.active = !view.Has(ViewFlag::NOPICK);
    pick.range = Var_ToFloat(ev::mouse_range);

    pick.ray = camera.ortho ? OrthoRay(camera, x, y) : PerspectiveRay(camera, x, y);

    ev::mouse_pos3d = Vec_FloatToVar(pick.ray.origin);
    ev::mouse_dir3d = Vec_FloatToVar(pick.ray.direction);
}

void Pick_TestMesh(const DrawContext& object) {
    if (!InRange(object) || !object.model) return;
    const MeshData* mesh = Model_Mesh(object.model);
    const auto local = ObjectRay();
    if (!mesh || !local) return;
    // The mesh is kept in engine axes.
    const Ray ray = {Vec_SwapYZ(local->origin), Vec_SwapYZ(local->direction)};
    if (!Ray_HitsBox(ray, object.model->box)) return;

    const std::span<const FrameVertex> vertices = Mesh_PosedVertices(*object.model, object.entity);
    const PickVertices positions = {reinterpret_cast<const std::byte*>(vertices.data()), sizeof(FrameVertex),
                                    vertices.size()};
    const auto hit = Ray_HitTriangles(ray, positions, Mesh_Triangles(*mesh, 0));
    if (hit && hit->distance < pick.best && hit->distance < pick.range) Keep(object, hit->distance);
}

void Pick_TestFan(const DrawContext& object, std::span<const MeshVertex> ring) {
    if (!pick.active || !Pickable(object.entity)) return;
    const auto ray = ObjectRay();
    if (!ray) return;
    const PickVertices positions = {reinterpret_cast<const std::byte*>(ring.data()), sizeof(MeshVertex), ring.size()};
    const auto hit = Ray_HitFan(*ray, positions);
    if (hit && hit->distance < pick.best) Keep(object, hit->distance);
}

void Pick_TestSprite(const DrawContext& object, std::span<const MeshVertex> quad) {
    if (InRange(object)) Pick_TestFan(object, quad);
}

ENTITY* Pick_Result() {
    if (!pick.handle || !pick.entity) return nullptr;
    // A script that ran while the view was drawn may have removed the entity.
    return Obj_Find(pick.handle) == pick.entity ? pick.entity : nullptr;
}

}  // namespace tesmar

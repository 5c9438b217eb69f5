#include "collision/geometry/swept_hull.h"

#include "collision/geometry/swept_sphere.h"

namespace tesmar {
namespace {

/// Below this time a contact counts as an overlap, and takes its normal from the hull rather than from the triangle.
constexpr double kOverlapTime = -0.001;

/// The space that a hull sweeps, for culling boxes in the mesh's axes.
class Corridor {
public:
    Corridor(Vec3 start, Vec3 movement, Vec3 radii)
        : middle_(start + movement * kMiddle), half_way_(movement * kHalfWay) {
        padding_ = radii * 1.01f + Vec3{1, 1, 1} * (Vec_Length(middle_) + Vec_Length(half_way_)) * 1e-6f;
    }

    /// Whether the way of the hull's centre meets the box once that is grown by the hull: no separating axis among the
    /// box's three and their cross products with the way.
    bool Touches(const Box& box) const {
        const Vec3 extent = (box.max - box.min) / 2 + padding_;
        const Vec3 offset = middle_ - (box.min + box.max) / 2;
        const Vec3 reach = {std::abs(half_way_.x), std::abs(half_way_.y), std::abs(half_way_.z)};
        const Vec3 moment = Vec_Cross(offset, half_way_);
        return std::abs(offset.x) <= extent.x + reach.x && std::abs(offset.y) <= extent.y + reach.y &&
               std::abs(offset.z) <= extent.z + reach.z &&
               std::abs(moment.x) <= extent.y * reach.z + extent.z * reach.y &&
               std::abs(moment.y) <= extent.z * reach.x + extent.x * reach.z &&
               std::abs(moment.z) <= extent.x * reach.y + extent.y * reach.x;
    }

private:
    // The way runs from time -0.02, since a contact can lie a little before the start, to time 1.
    static constexpr float kMiddle = 0.49f;
    static constexpr float kHalfWay = 0.51f;

    Vec3 middle_;
    Vec3 half_way_;
    Vec3 padding_;
};

class SweptBoxCollider {
public:
    SweptBoxCollider(Vec3 mesh_position, const Mat3& mesh_axes, const SweptBox& hull)
        : hull_(hull),
          mesh_axes_(mesh_axes),
          start_in_mesh_(Mat_MulVec(hull.start - mesh_position, mesh_axes)),
          axes_in_mesh_(Mat_Multiply(hull.axes, Mat_Transpose(mesh_axes))),
          inverse_radii_{1 / hull.half_extents.x, 1 / hull.half_extents.y, 1 / hull.half_extents.z},
          movement_(ToSphere(hull.end - hull.start, hull.axes)),
          length_(Vec_Distance(hull.start, hull.end)) {}

    Corridor Way() const {
        const Mat3 columns = Mat_Transpose(axes_in_mesh_);
        const auto radius = [&](int axis) { return Vec_Length(Vec_MulComponents(columns[axis], hull_.half_extents)); };
        return {start_in_mesh_, Mat_MulVec(hull_.end - hull_.start, mesh_axes_), {radius(0), radius(1), radius(2)}};
    }

    /// The contact with a triangle given in the mesh's axes.
    std::optional<SurfaceHit> Test(const std::array<Vec3, 3>& corners) const {
        std::array<Vec3, 3> scaled;
        for (int i = 0; i < 3; ++i) scaled[i] = ToSphere(corners[i] - start_in_mesh_, axes_in_mesh_);
        return length_ == 0 ? Swept_PrimitiveStanding(scaled) : Swept_Primitive(scaled, corners);
    }

private:
    Vec3 ToSphere(Vec3 offset, const Mat3& axes) const {
        return Vec_MulComponents(Mat_MulVec(offset, axes), inverse_radii_);
    }
    Vec3 ToWorld(Vec3 point) const {
        return hull_.start + Vec_MulMat(Vec_MulComponents(point, hull_.half_extents), hull_.axes);
    }

    /// The ellipsoid's outward normal, in world axes, at a point of the sphere.
    Vec3 Swept_EllipsoidNormal(Vec3 point) const {
        return Vec_NormalizeUnit(Vec_MulMat(Vec_MulComponents(point, inverse_radii_), hull_.axes));
    }

    std::optional<SurfaceHit> Swept_Primitive(const std::array<Vec3, 3>& scaled,
                                              const std::array<Vec3, 3>& corners) const {
        const auto contact = Swept_TestTriangle(scaled, movement_);
        if (!contact) return std::nullopt;
        const float time = static_cast<float>(contact->time);
        const Vec3 normal = contact->time < kOverlapTime
                                ? -Swept_EllipsoidNormal(contact->point - movement_ * time)
                                : Vec_NormalizeUnit(Vec_MulMat(
                                      Vec_Cross(corners[1] - corners[0], corners[2] - corners[0]), mesh_axes_));
        return SurfaceHit{length_ * time, ToWorld(contact->point), normal};
    }

    std::optional<SurfaceHit> Swept_PrimitiveStanding(const std::array<Vec3, 3>& scaled) const {
        const auto point =
            Swept_TestTriangleStanding(scaled, Vec_NormalizeUnit(ToSphere(hull_.standing_direction, hull_.axes)));
        if (!point) return std::nullopt;
        return SurfaceHit{1, ToWorld(*point), -Swept_EllipsoidNormal(*point)};
    }

    const SweptBox& hull_;
    Mat3 mesh_axes_;
    Vec3 start_in_mesh_;
    Mat3 axes_in_mesh_;
    Vec3 inverse_radii_;
    Vec3 movement_;  // in the sphere's space
    float length_;
};

}  // namespace

void Collide_SweptTriMesh(const TriangleTree& mesh, Vec3 mesh_position, const Mat3& mesh_axes, const SweptBox& hull,
                          std::vector<SweptContact>& contacts) {
    if (!(hull.half_extents.x > 0 && hull.half_extents.y > 0 && hull.half_extents.z > 0)) return;

    const SweptBoxCollider collider(mesh_position, mesh_axes, hull);
    const Corridor way = collider.Way();
    const size_t first = contacts.size();
    mesh.Walk([&](const Box& box) { return way.Touches(box); },
              [&](uint32_t triangle) {
                  const auto hit = collider.Test(mesh.Corners(triangle));
                  if (hit && std::isfinite(hit->distance)) contacts.push_back({*hit, triangle});
              });

    // Keep the nearest contacts: the tree yields them in no useful order, and the first hit is what stops the mover.
    if (const size_t limit = first + kMaxSweptContacts; contacts.size() > limit) {
        std::nth_element(contacts.begin() + first, contacts.begin() + limit, contacts.end(),
                         [](const SweptContact& a, const SweptContact& b) { return a.distance < b.distance; });
        contacts.resize(limit);
    }
}

}  // namespace tesmar

// Measures a shape, keeps its pose, and makes its geom.
#include "collision/shapes/shape.h"

#include <bit>

#include "collision/shapes/ode.h"
#include "collision/shapes/shape_geometry.h"
#include "gfx/bitmap/bmap.h"
#include "world/entity/entity.h"
#include "world/model/frames.h"

namespace tesmar {
namespace {

// Turns an entity's model into a box, a pose and an ODE geom. SetShapeType reads the geometry,
// measures it and centres the box on its middle; CopyFrom takes those results from another shape,
// so that both agree. Geom and scaled meshes are made at first use. The stored pose is that of the
// box's centre, and offset_ links it to the entity's origin: PlaceGeom goes one way, PlaceEntity
// the other. While a body holds the geom, the geom's own pose counts and pose_ may lag behind.
constexpr uint32_t kModelClasses = kModelLevel | kModelMesh | kModelSprite | kModelTerrain;

/// ODE takes no geom without extent.
float Solid(float size) { return size > 0 ? size : 1; }

Vec3 SolidSides(const Box& box) {
    const Vec3 sides = box.max - box.min;
    return {Solid(sides.x), Solid(sides.y), Solid(sides.z)};
}

struct CapsuleSize {
    float width, length;
};

/// A capsule always stands along z. It is as wide as the middle side if there is one, and else as the box is high.
CapsuleSize CapsuleFor(const Box& box) {
    const Vec3 sides = box.max - box.min;
    // The braces matter: given a list, std::minmax returns values, not references to temporaries.
    const auto [least, most] = std::minmax({sides.x, sides.y, sides.z});
    float width = sides.z;
    for (float side : {sides.y, sides.x}) {
        // Sides of 16, 32 and 72 give a width of 32 and a length of 72. Two equal sides leave no
        // middle one, so the width stays the height.
        if (side > least && side < most) width = side;
    }
    return {Solid(width), Solid(most)};
}

/// Halves the exponent, which is up to 6% too high. The default inertia of a capsule follows from this figure.
float RoughSquareRoot(float value) {
    constexpr int32_t kOne = std::bit_cast<int32_t>(1.0f);
    // Works on the bits of a positive float: 4 gives exactly 2, while 2 gives 1.5 instead of
    // 1.414.
    return std::bit_cast<float>(((std::bit_cast<int32_t>(value) - kOne) >> 1) + kOne);
}

float RadiusOf(ShapeType type, const Box& box) {
    if (type == ShapeType::kBox) return Vec_Length(SolidSides(box)) / 2;
    // The box is centred, so the length of its upper corner is half the diagonal.
    if (type != ShapeType::kCapsule) return Vec_Length(box.max);
    const CapsuleSize size = CapsuleFor(box);
    // For a width of 32 and a length of 72 the sum is 512 + 1296 = 1808, whose rough root is 44.25
    // where the true one is about 42.5.
    return RoughSquareRoot(size.width * size.width / 2 + size.length * size.length / 4);
}

dGeomID CreatePrimitive(ShapeType type, const Box& box) {
    Ode_Start();
    if (type == ShapeType::kSphere) return dCreateSphere(nullptr, Solid(std::max({box.max.x, box.max.y, box.max.z})));
    // ODE's length leaves out the round caps, so a capsule of width 32 and length 72 stands 104
    // high.
    if (type == ShapeType::kCapsule) return dCreateCapsule(nullptr, CapsuleFor(box).width / 2, CapsuleFor(box).length);
    const Vec3 sides = SolidSides(box);
    return dCreateBox(nullptr, sides.x, sides.y, sides.z);
}

Vec3 CornerOf(const Box& box, int index) {
    // Bits 0, 1 and 2 choose the upper x, y and z: index 5 is the upper x, lower y and upper z.
    return {(index & 1 ? box.max : box.min).x, (index & 2 ? box.max : box.min).y, (index & 4 ? box.max : box.min).z};
}

GeomPose PoseOf(const ENTITY& entity) { return {Vec_VarToFloat(entity.pos), Mat_FromAngle(entity.angle)}; }

float SpriteHalfDepth(const ENTITY& entity, float half_width, float half_height) {
    constexpr float kPlate = 0.1f;
    const bool has_direction = entity.angle.pan != 0 || entity.angle.tilt != 0;
    // A sprite with roll alone is as deep as its longer side; one with a direction, a decal or a
    // cube is a thin plate; any other is as deep as it is wide.
    if (entity.angle.roll != 0 && !has_direction) return std::max(half_width, half_height);
    return has_direction || (entity.flags & EntFlag::DECAL) || (entity.flags2 & EntFlag2::CUBE) ? kPlate : half_width;
}

}  // namespace

ModelMDL::ModelMDL(ENTITY& entity, int frame)
    : entity_(entity),
      model_class_(entity.model->flags & kModelClasses),
      frame_(std::max(0, std::min(frame, entity.model->frame_count - 1))) {}

ModelMDL::~ModelMDL() { DropGeom(); }

void ModelMDL::SetShapeType(ShapeType type) {
    // The same type again measures nothing, so a changed scale or model needs a new shape, as
    // ModelContainer::Rebuild makes.
    if (type == type_) return;
    DropGeom();
    meshes_.reset();
    geometry_ = ReadGeometry();
    scale_ = Vec_VarToFloat(entity_.scale);
    const Box bounds = ComputeBounds();
    const Vec3 half = (bounds.max - bounds.min) / 2;
    // Bounds from -24 to 40 along z give a half side of 32, an offset of 8 and a box from -32 to
    // 32.
    offset_ = bounds.min + half;
    box_ = {-half, half};
    pose_ = {Vec_VarToFloat(entity_.pos) + offset_};
    SetShape(type);
    PlaceGeom();
}

void ModelMDL::CopyFrom(const ModelMDL& other, ShapeType type) {
    DropGeom();
    meshes_ = other.meshes_;
    geometry_ = other.geometry_;
    scale_ = other.scale_;
    offset_ = other.offset_;
    box_ = other.box_;
    // Asks for the pose instead of copying pose_, which is out of date if a body has moved the
    // other shape.
    pose_ = other.GetGeomPose();
    SetShape(type);
}

void ModelMDL::SetShape(ShapeType type) {
    type_ = type;
    radius_ = RadiusOf(type, box_);
    Reshaped();
}

void ModelMDL::DropGeom() {
    if (geom_) dGeomDestroy(geom_);
    geom_ = nullptr;
    attached_ = false;
}

// A model with bones has no vertices for a frame, only for a pose; it collides as its entity holds it.
std::shared_ptr<const ShapeGeometry> ModelMDL::ReadGeometry() const {
    ModelTriangles triangles;
    uint32_t number = 0;
    // The chain ends at the first part without a mesh; number matches the part's place in it, as
    // TriangleSource needs.
    for (const ModelRecord* part = entity_.model; Model_Mesh(part); part = part->next_chunk) {
        const MeshData& mesh = *part->mesh;
        const std::span<const FrameVertex> whole_frame = Mesh_VertexFrame(mesh, frame_).vertices;
        triangles.AddPart(mesh, number++, mesh.bones.empty() ? whole_frame : Mesh_PosedVertices(*part, &entity_));
    }
    const MeshData* mesh = Model_Mesh(entity_.model);
    return ShapeGeometry::Share(mesh ? mesh->frames.data() : nullptr, frame_, std::move(triangles));
}

Box ModelMDL::ComputeBounds() const {
    if (!geometry_->Bounds()) {
        const Box& box = entity_.model->box;
        // The model's own box is used unscaled here, and one turned inside out counts as a box of
        // no size.
        return box.min.x <= box.max.x ? box : Box{};
    }
    const Vec3 a = Vec_MulComponents(geometry_->Bounds()->min, scale_);
    const Vec3 b = Vec_MulComponents(geometry_->Bounds()->max, scale_);
    // A negative scale swaps the ends: 1 to 3 times -2 is -2 to -6, which must become -6 to -2.
    return {Vec_Min(a, b), Vec_Max(a, b)};
}

bool ModelMDL::IsPassable() const { return entity_.flags & EntFlag::PASSABLE; }

void ModelMDL::PlaceGeom() {
    const GeomPose entity = PoseOf(entity_);
    SetGeomTransform({entity.ToWorld(offset_), entity.axes});
}

void ModelMDL::PlaceEntity() const {
    const GeomPose pose = GetGeomPose();
    // Undoes PlaceGeom: the offset is turned by the same axes and taken off again.
    entity_.pos = Vec_FloatToVar(pose.ToWorld(-offset_));
    entity_.angle = Ang_FloatToVar(Ang_FromMatrix(pose.axes));
}

GeomPose ModelMDL::GetGeomPose() const { return attached_ ? Geom_GetPose(geom_) : pose_; }

void ModelMDL::SetGeomTransform(const GeomPose& pose) {
    pose_ = pose;
    if (geom_) Geom_SetPose(geom_, pose);
}

void ModelMDL::SetGeomPosition(Vec3 position) {
    pose_.position = position;
    if (geom_) dGeomSetPosition(geom_, position.x, position.y, position.z);
}

// Measured from the entity's origin, not from the box's centre.
Vec3 ModelMDL::WorldToLocal(Vec3 point) const { return PoseOf(entity_).ToLocal(point); }

Vec3 ModelMDL::GetCorner(int index) const { return GetGeomPose().ToWorld(CornerOf(box_, index)); }

const ScaledMeshes* ModelMDL::GetMeshes() const {
    // The offset goes into the mesh as well, so that its vertices are centred like the box and can
    // share its pose.
    if (!meshes_ && geometry_ && !IsTiled()) meshes_ = geometry_->AtScale(scale_, offset_);
    return meshes_.get();
}

std::optional<PlacedMesh> ModelMDL::GetSolidMesh() const {
    return GetMeshes() ? Mesh_Place(meshes_->solid.get(), GetGeomPose()) : std::nullopt;
}

dxGeom* ModelMDL::GetGeom() const {
    if (geom_ || type_ == ShapeType::kNone) return geom_;
    if (!Shape_IsMeshType(type_)) {
        geom_ = CreatePrimitive(type_, box_);
    } else if (GetMeshes()) {
        geom_ = meshes_->solid->CreateGeom();
    }
    // Brings a late geom to where the shape was last put, since SetGeomTransform had no geom to
    // move then.
    if (geom_) Geom_SetPose(geom_, pose_);
    return geom_;
}

void ModelMDL::AttachBody(dxBody* body) {
    if (!GetGeom()) return;
    // Read before attaching, because dGeomSetBody gives the geom the body's pose. Setting it again
    // afterwards moves the body to the shape.
    const GeomPose pose = GetGeomPose();
    dGeomSetBody(geom_, body);
    attached_ = body != nullptr;
    SetGeomTransform(pose);
}

size_t ModelMDL::Collide(const ModelMDL& other, std::span<dContactGeom> contacts) const {
    return other.IsTiled() ? other.Collide(*this, contacts) : Ode_Collide(other.GetGeom(), GetGeom(), contacts);
}

std::shared_ptr<const ShapeGeometry> ModelSprite::ReadGeometry() const {
    constexpr TriangleIndices kSides[] = {{0, 1, 2}, {0, 2, 3}, {7, 6, 5}, {7, 5, 4}, {0, 4, 5}, {0, 5, 1},
                                          {1, 5, 6}, {1, 6, 2}, {3, 7, 4}, {3, 4, 0}, {2, 6, 7}, {2, 7, 3}};
    const std::span<BMAP*> frames = Model_SpriteFrames(GetEntity().model);
    const BMAP* image = frames.empty() ? nullptr : frames[0];
    const float w = image ? image->width / 2.0f : 0, h = image ? image->height / 2.0f : 0;
    const float d = SpriteHalfDepth(GetEntity(), w, h);

    ModelTriangles box;
    // Width runs along y, height along z and depth along x. An unturned image of 64 by 32 makes a
    // box 64 deep, 64 wide and 32 high.
    box.vertices = {{-d, -w, -h}, {-d, -w, h}, {-d, w, h}, {-d, w, -h}, {d, -w, -h}, {d, -w, h}, {d, w, h}, {d, w, -h}};
    for (uint32_t i = 0; i < std::size(kSides); ++i) box.solid.Add(kSides[i], {0, i});
    return ShapeGeometry::Share(image, 0, std::move(box));
}

bool Shape_PassableContains(const ModelMDL& shape, Vec3 point) {
    // GetBox is centred, so the offset has to come off the point first.
    const Vec3 from_centre = shape.WorldToLocal(point) - shape.GetOffset();
    return shape.IsPassable() && Box_Overlaps(shape.GetBox(), {from_centre, from_centre});
}

}  // namespace tesmar

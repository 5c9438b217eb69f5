// Chooses the class of an entity's shapes, and keeps the list of containers and its block of a saved game.
#include "collision/shapes/container.h"

#include "collision/shapes/body.h"
#include "collision/shapes/map_shape.h"
#include "collision/shapes/terrain_shape.h"
#include "core/diag/errors.h"
#include "core/objects/engine_vars.h"
#include "world/entity/entity.h"

namespace tesmar {
namespace {

// Makes, keeps and ends the pair of shapes that an entity collides with. Phys_OpenEntity adds a
// container to one shared list, points ENTITY::shape at it and has OpenEnt build the shapes;
// rebuilding and loading go through OpenEnt too. The polygon shape is measured first, and the
// primitive copies its measurements. If the model has no usable kind, OpenEnt closes the entity,
// which destroys the container in the middle of its own method, so a caller must stop at a false
// result.
constexpr int32_t kErrContainerModel = 1607;
// Handle 4, mesh flag 1, serial counter 4, serial 4, frame 4, type 4 and identity 4 make 25.
// Change it together with the saving and reading functions.
constexpr size_t kSavedContainerSize = 25;

struct Containers {
    // A list, because ENTITY::shape points at its elements and place_ is an iterator: both must
    // outlast the adding and erasing of other containers.
    std::list<ModelContainer> list;
    uint32_t next_serial = 1;
} containers;

/// Null for a model of no kind, or of several.
std::unique_ptr<ModelMDL> NewShape(ENTITY& entity, int frame) {
    switch (entity.model->flags & (kModelLevel | kModelMesh | kModelSprite | kModelTerrain)) {
        case kModelLevel: return std::make_unique<ModelMap>(entity, frame);
        case kModelMesh: return std::make_unique<ModelMDL>(entity, frame);
        case kModelSprite: return std::make_unique<ModelSprite>(entity, frame);
        case kModelTerrain:
            if (entity.model->flags & kModelPlaced) return std::make_unique<ModelTerrainChunked>(entity, frame);
            return std::make_unique<ModelTerrain>(entity, frame);
        default: return nullptr;
    }
}

}  // namespace

IBody* ModelContainer::GetBody() const { return entity_.body; }

uint32_t ModelContainer::GetIdentity() const { return entity_.handle; }

Box ModelContainer::GetHullBox() const {
    return {polygons_->GetBox().min + polygons_->GetOffset(), polygons_->GetBox().max + polygons_->GetOffset()};
}

ShapeType ModelContainer::GetDefaultType() const {
    return polygons_->GetModelClass() == kModelTerrain ? ShapeType::kTerrain : ShapeType::kBox;
}

void ModelContainer::SetShapeType(ShapeType type) {
    type_ = type;
    if (!Shape_IsMeshType(type)) primitive_->CopyFrom(*polygons_, type);
}

bool ModelContainer::OpenEnt(int frame, ShapeType type) {
    std::unique_ptr<ModelMDL> polygons = NewShape(entity_, frame);
    if (!polygons) {
        // This erases the container itself by way of entity.shape, so no member may be touched
        // from here on.
        Phys_CloseEntity(entity_);
        Err_Raise(kErrContainerModel, "Container:OpenEnt");
        return false;
    }
    // The old shape goes only now, so that the new one can share its geometry.
    polygons->SetShapeType(ShapeType::kPolygons);
    polygons_ = std::move(polygons);
    primitive_ = NewShape(entity_, frame);
    model_ = entity_.model;
    frame_ = frame;
    // A terrain model gets kTerrain whatever is asked for, and kTerrain asked of any other model
    // becomes kBox.
    const bool involves_terrain = type == ShapeType::kTerrain || GetDefaultType() == ShapeType::kTerrain;
    SetShapeType(involves_terrain ? GetDefaultType() : type);
    return true;
}

bool ModelContainer::Rebuild(int frame) {
    if (!OpenEnt(frame, type_)) return false;
    // The geom that the body held went with the old shapes, so the body must take up the new one.
    if (entity_.body) entity_.body->AttachShape();
    return true;
}

bool ModelContainer::Refresh() {
    // Both scales come from the same conversion, so exact comparison is enough.
    const bool is_current = model_ == entity_.model && polygons_->GetScale() == Vec_VarToFloat(entity_.scale);
    return is_current || Rebuild(frame_);
}

void ModelContainer::PlaceGeoms() {
    polygons_->PlaceGeom();
    if (!Shape_IsMeshType(type_)) primitive_->SetGeomTransform(polygons_->GetGeomPose());
}

void ModelContainer::AlignPolygonGeom() {
    if (!Shape_IsMeshType(type_)) polygons_->SetGeomTransform(primitive_->GetGeomPose());
}

bool ModelContainer::Load(const ContainerRecord& record) {
    serial_ = record.serial;
    // With a counter of 3 here and 9 in the record, the next new container gets 9, clear of the
    // saved serials.
    containers.next_serial = std::max(containers.next_serial, record.serial_counter);
    if (!OpenEnt(record.frame, record.type)) return false;
    // OpenEnt has turned every terrain into kTerrain; a terrain that was saved as kBox gets its
    // kBox back here.
    SetShapeType(record.type == ShapeType::kTerrain ? GetDefaultType() : record.type);
    return true;
}

void Phys_OpenEntity(ENTITY& entity) {
    if (!ev::enable_polycollision || entity.shape) return;
    const auto place = containers.list.emplace(containers.list.end(), entity, containers.next_serial++);
    place->place_ = place;
    // Both links must stand before OpenEnt runs, since its failure path closes the entity through
    // them.
    entity.shape = &*place;
    place->OpenEnt(0, ShapeType::kBox);
}

void Phys_CloseEntity(ENTITY& entity) {
    // The body goes first, while the shape that it is attached to still exists.
    if (entity.body) entity.body->Remove();
    if (entity.shape) containers.list.erase(std::exchange(entity.shape, nullptr)->place_);
}

void Phys_UpdateEntityShape(ENTITY& entity, int frame) {
    if (entity.shape) entity.shape->Rebuild(std::max(frame, 0));
}

bool Collide_FitHull(ENTITY& entity) {
    if (!entity.shape) return false;
    const Box hull = entity.shape->GetHullBox();
    entity.hull_min = Vec_FloatToVar(hull.min);
    entity.hull_max = Vec_FloatToVar(hull.max);
    return true;
}

bool Collide_UpdateHull(ENTITY& entity, int frame) {
    Phys_UpdateEntityShape(entity, frame);
    return Collide_FitHull(entity);
}

const std::list<ModelContainer>& Container_List() { return containers.list; }

void Phys_FreeContainers() {
    while (!containers.list.empty()) Phys_CloseEntity(containers.list.front().GetEntity());
}

void Phys_SaveContainers(ByteWriter& out) {
    out.U32(containers.list.size());
    for (const ModelContainer& container : containers.list) {
        out.U32(container.entity_.handle);
        out.U8(Shape_IsMeshType(container.type_));
        out.U32(containers.next_serial);
        out.U32(container.serial_);
        out.I32(container.frame_);
        out.Write(container.type_);
        out.U32(container.GetIdentity());
    }
}

std::vector<ContainerRecord> Phys_ReadContainers(ByteReader& in) {
    const uint32_t count = in.U32();
    if (!in.Require(count, kSavedContainerSize)) return {};
    std::vector<ContainerRecord> records;
    while (records.size() < count && in.Ok()) {
        const uint32_t handle = in.U32();
        const uint8_t polygons_active = in.U8();
        // Braces evaluate their parts from left to right, which keeps the reads in the order of
        // the writes; the arguments of a call would not.
        const ContainerRecord record = {handle, in.U32(), in.U32(), in.I32(), in.Read<ShapeType>(), in.U32()};
        const bool has_type = record.type >= ShapeType::kBox && record.type <= ShapeType::kTerrain;
        if (!has_type || polygons_active != Shape_IsMeshType(record.type) || record.identity == 0) in.Fail();
        // A bad record is added as well, so ask the reader whether it failed before using the
        // result.
        records.push_back(record);
    }
    return records;
}

}  // namespace tesmar

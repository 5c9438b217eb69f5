// ENTITY::shape: the two shapes of an entity that can be collided with, and the list of all such containers.
//
// Queries meet the polygon shape. Rigid bodies meet the active one, which is a box at first; a terrain's is its
// polygon shape. A container ends with its entity, and its shapes whenever it is rebuilt, so after a script has run,
// ask the entity again.
#pragma once

#include <list>

#include "base/bytes.h"
#include "collision/shapes/shape.h"

namespace tesmar {

class IBody;
struct ModelRecord;

/// A container as saved games hold it.
struct ContainerRecord {
    uint32_t handle, serial_counter, serial;
    int32_t frame;
    ShapeType type;
    uint32_t identity;  ///< By which the saved bodies name it.
};

class ModelContainer {
public:
    ModelContainer(ENTITY& entity, uint32_t serial) : entity_(entity), serial_(serial) {}

    ENTITY& GetEntity() const { return entity_; }
    IBody* GetBody() const;
    /// Names the container within one saved game; never 0.
    uint32_t GetIdentity() const;

    ModelMDL& GetPolygonShape() const { return *polygons_; }
    ModelMDL& GetActiveShape() const { return Shape_IsMeshType(type_) ? *polygons_ : *primitive_; }

    /// The polygon shape's box, from the entity's origin: what c_setminmax makes the entity's hull.
    Box GetHullBox() const;

    ShapeType GetShapeType() const { return type_; }
    /// Chooses the active shape. A body must let go of the old one first.
    void SetShapeType(ShapeType type);
    /// The type of a container without a body.
    ShapeType GetDefaultType() const;

    /// Makes both shapes anew for the entity's model and scale, in a frame counted from 0. If the model is of no kind
    /// that has a shape, the container and its body are gone afterwards and the result is false.
    bool Rebuild(int frame);
    /// Rebuild, if the entity's model or scale is no longer that of the shapes.
    bool Refresh();

    /// Moves the shapes to where the entity stands.
    void PlaceGeoms();
    /// Moves the entity to where the active shape stands.
    void PlaceEntity() const { GetActiveShape().PlaceEntity(); }
    /// Moves the polygon shape to where the active shape stands.
    void AlignPolygonGeom();

    /// Takes the frame, the type and the serial of a record, like Rebuild. The entity must have no body.
    bool Load(const ContainerRecord& record);

private:
    friend void Phys_OpenEntity(ENTITY&);
    friend void Phys_CloseEntity(ENTITY&);
    friend void Phys_SaveContainers(ByteWriter&);

    bool OpenEnt(int frame, ShapeType type);

    ENTITY& entity_;
    uint32_t serial_;
    const ModelRecord* model_ = nullptr;
    int frame_ = 0;
    ShapeType type_ = ShapeType::kBox;
    std::unique_ptr<ModelMDL> polygons_, primitive_;
    std::list<ModelContainer>::iterator place_;
};

/// Gives the entity a container, unless ENABLE_POLYCOLLISION is 0. A model of no usable kind is error 1607.
void Phys_OpenEntity(ENTITY& entity);

/// Removes the entity's body and its container, whichever it has.
void Phys_CloseEntity(ENTITY& entity);

/// Rebuilds the entity's container, if it has one, for a frame counted from 0.
void Phys_UpdateEntityShape(ENTITY& entity, int frame);

/// Sets the entity's hull to the box of its polygon shape. False, and no change, without a container.
bool Collide_FitHull(ENTITY& entity);

/// Phys_UpdateEntityShape, and then Collide_FitHull.
bool Collide_UpdateHull(ENTITY& entity, int frame);

/// All containers, oldest first.
const std::list<ModelContainer>& Container_List();

/// Phys_CloseEntity for every entity that has a container.
void Phys_FreeContainers();

/// Writes the count, and 25 bytes for each container.
void Phys_SaveContainers(ByteWriter& out);

/// Reads what Phys_SaveContainers wrote, changing nothing. A record that cannot be right fails the reader.
std::vector<ContainerRecord> Phys_ReadContainers(ByteReader& in);

}  // namespace tesmar

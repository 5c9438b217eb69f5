// The shape of a terrain: square tiles, each a mesh of its own that is built when something first comes near it.
//
// Columns count from the lowest x, rows from the highest y. A terrain is drawn without its angles, so its tiles do not
// turn either.
#pragma once

#include <optional>
#include <span>

#include "collision/shapes/shape.h"
#include "world/model/mesh_data.h"

namespace tesmar {

struct GridPoint {
    int32_t column, row;
};

class ModelTerrain : public ModelMDL {
public:
    ModelTerrain(ENTITY& entity, int frame);

    bool IsTiled() const override { return Shape_IsMeshType(GetShapeType()); }
    void PlaceGeom() override;
    /// When the contacts fill the buffer, error 1602 says so from warning level 2 on.
    size_t Collide(const ModelMDL& other, std::span<dContactGeom> contacts) const override;

    /// The numbers of the tiles that may reach into a box in the world.
    virtual std::vector<int> GetTilesInBox(const Box& box) const;
    int GetTileCount() const { return static_cast<int>(tiles_.size()); }
    /// Nothing for a tile without triangles. The mesh's sources are the model's own parts and triangles.
    std::optional<PlacedMesh> GetTile(int tile) const;

    /// In vertices; of a chunked terrain, its first chunk's.
    GridSize GetGridSize() const { return grid_; }
    /// The vertex nearest to a point given from the shape's centre; nothing if that is not on the terrain.
    virtual std::optional<GridPoint> GetCellAt(Vec3 point) const;
    /// Gives the model's vertices these heights, in cell widths. The tiles keep their form.
    virtual void SetHeights(std::span<const float> heights);

protected:
    void Reshaped() override;
    virtual std::unique_ptr<CollisionMesh> BuildTile(int tile) const;
    virtual GeomPose GetTilePose() const { return GetGeomPose(); }

    mutable std::vector<std::unique_ptr<CollisionMesh>> tiles_;

private:
    /// Where the way straight up from a point first meets one of these tiles, as the contact of a ray with the tile;
    /// its depth is the distance. Nothing for a point above them.
    std::optional<dContactGeom> FindSurfaceAbove(Vec3 point, std::span<const int> tiles) const;

    const GridSize grid_;
    GridSize cells_ = {1, 1};  ///< One cell, holding all triangles, if a script's mesh has replaced the grid.
    GridSize tile_counts_ = {1, 1};
    int tile_cells_ = 1;
    float cell_width_ = 0, cell_height_ = 0;
};

/// A terrain whose chunks lie in world coordinates for good. Each is one tile. It has no heights to set: error 1604.
class ModelTerrainChunked final : public ModelTerrain {
public:
    ModelTerrainChunked(ENTITY& entity, int frame);

    void PlaceGeom() override {}
    std::vector<int> GetTilesInBox(const Box& box) const override;
    std::optional<GridPoint> GetCellAt(Vec3 point) const override;
    void SetHeights(std::span<const float> heights) override;

private:
    std::shared_ptr<const ShapeGeometry> ReadGeometry() const override { return nullptr; }
    Box ComputeBounds() const override;
    void Reshaped() override;
    std::unique_ptr<CollisionMesh> BuildTile(int tile) const override;
    GeomPose GetTilePose() const override { return {}; }

    std::vector<const ModelRecord*> chunks_;
};

/// The shape as a terrain's if it is tiled, else null.
inline const ModelTerrain* Shape_AsTerrain(const ModelMDL& shape) {
    return shape.IsTiled() ? static_cast<const ModelTerrain*>(&shape) : nullptr;
}
inline ModelTerrain* Shape_AsTerrain(ModelMDL& shape) {
    return shape.IsTiled() ? static_cast<ModelTerrain*>(&shape) : nullptr;
}

}  // namespace tesmar

// Cuts a terrain into tiles, and finds the tiles and the vertices under a place.
#include "collision/shapes/terrain_shape.h"

#include <unordered_map>

#include "collision/shapes/ode.h"
#include "collision/shapes/shape_geometry.h"
#include "core/diag/errors.h"
#include "core/objects/engine_vars.h"
#include "world/entity/entity.h"
#include "world/model/frames.h"

namespace tesmar {
namespace {

// A tile length in cells that puts a whole grid into one tile, as long as neither side has more
// cells than this: 200 columns give 199 / 32768 + 1 = 1 tile.
constexpr int kWholeTerrain = 32768;
/// Far enough to reach the surface from anything that touches the terrain's tiles.
constexpr float kSurfaceProbeLength = 1e5f;

GridSize GridOf(const ENTITY& entity) {
    const MeshData* mesh = Model_Mesh(entity.model);
    return mesh ? mesh->grid : GridSize{};
}

/// The one of `count` steps in which a distance ends, held within them.
int StepAt(float distance, float step, int count) {
    const float steps = distance / step;
    // The limit is applied before the conversion, so a huge quotient cannot overflow the int, and
    // NaN fails the comparison and gives 0. With steps of 10 and a count of 8, a distance of 25
    // gives 2, 95 gives 7 and -3 gives 0.
    return steps > 0 ? static_cast<int>(std::min<float>(steps, count - 1)) : 0;
}

// ODE writes the low and the high side of each axis in turn, hence the even and odd indices.
Box BoundsOf(dGeomID geom) {
    dReal sides[6];
    dGeomGetAABB(geom, sides);
    return {{sides[0], sides[2], sides[4]}, {sides[1], sides[3], sides[5]}};
}

/// Gathers some triangles of a model, with only the vertices that they use.
class TileBuilder {
public:
    explicit TileBuilder(const ModelTriangles& model) : model_(model) {}

    void Add(size_t triangle) {
        TriangleIndices corners = model_.solid.indices[triangle];
        for (uint32_t& corner : corners) {
            // The current vertex count is the number that a new vertex will get. Triangles (7, 8,
            // 20) and (8, 21, 20) become (0, 1, 2) and (1, 3, 2), with four vertices in the tile.
            const auto [entry, is_new] = numbers_.try_emplace(corner, tile_.vertices.size());
            if (is_new) tile_.vertices.push_back(model_.vertices[corner]);
            corner = entry->second;
        }
        tile_.solid.Add(corners, model_.solid.sources[triangle]);
    }

    const ModelTriangles& Tile() const { return tile_; }

private:
    // Only a reference, so the model's triangles must outlive the builder.
    const ModelTriangles& model_;
    ModelTriangles tile_;
    std::unordered_map<uint32_t, uint32_t> numbers_;
};

}  // namespace

// The grid size is read once. If the mesh is replaced later, Reshaped notices by comparing the
// triangle count with this grid.
ModelTerrain::ModelTerrain(ENTITY& entity, int frame) : ModelMDL(entity, frame), grid_(GridOf(entity)) {}

void ModelTerrain::Reshaped() {
    // Old tiles have the former scale and offset built in, so none may survive a change of shape.
    tiles_.clear();
    if (!IsTiled()) return;
    const GridSize cells = {grid_.columns - 1, grid_.rows - 1};
    // BuildTile computes triangle numbers from cells, which works only with exactly two triangles
    // to a cell: 33 by 17 vertices make 32 by 16 cells and need 1024 triangles.
    const bool is_grid = cells.columns > 0 && cells.rows > 0 &&
                         std::ssize(GetGeometry()->solid.indices) == 2 * cells.columns * cells.rows;
    cells_ = is_grid ? cells : GridSize{1, 1};
    // The box is centred, so its high side is half the width: 800 over 16 cells makes each 100
    // wide.
    cell_width_ = 2 * GetBox().max.x / cells_.columns;
    cell_height_ = 2 * GetBox().max.y / cells_.rows;
    // A setting of 0 or less means one tile for everything. Others are held to at least 1, because
    // the length is used as a divisor.
    tile_cells_ = ev::terrain_cell_size > 0 ? std::max(Var_ToInt(ev::terrain_cell_size), 1) : kWholeTerrain;
    // A mirrored grid runs the other way, which the search for tiles does not know.
    if (GetScale().x < 0 || GetScale().y < 0) tile_cells_ = kWholeTerrain;
    // Rounds up, so that a last, narrower tile covers the rest: 100 cells in tiles of 32 give 99 /
    // 32 + 1 = 4, the last one 4 cells wide.
    tile_counts_ = {(cells_.columns - 1) / tile_cells_ + 1, (cells_.rows - 1) / tile_cells_ + 1};
    // The new entries are null until GetTile builds them.
    tiles_.resize(tile_counts_.columns * tile_counts_.rows);
}

std::unique_ptr<CollisionMesh> ModelTerrain::BuildTile(int tile) const {
    const ShapeGeometry& model = *GetGeometry();
    // A single tile takes the triangles in whatever order they come, so it also serves a mesh that
    // is no grid.
    if (tiles_.size() == 1) return Mesh_Scaled(model.vertices, model.solid, GetScale(), GetOffset());

    // With 4 tiles to a row and 32 cells to a tile, tile 5 starts at column 32 and row 32.
    const int left = tile % tile_counts_.columns * tile_cells_, top = tile / tile_counts_.columns * tile_cells_;
    TileBuilder builder(model);
    for (int row = top; row < std::min(top + tile_cells_, cells_.rows); ++row) {
        for (int column = left; column < std::min(left + tile_cells_, cells_.columns); ++column) {
            // Cells are numbered row by row, with both triangles of a cell together. In a grid 100
            // cells wide, column 3 of row 2 has triangles 406 and 407.
            const int first = 2 * (row * cells_.columns + column);
            builder.Add(first);
            builder.Add(first + 1);
        }
    }
    // Every tile is made relative to the centre of the whole shape, so one pose places them all.
    return Mesh_Scaled(builder.Tile().vertices, builder.Tile().solid, GetScale(), GetOffset());
}

void ModelTerrain::PlaceGeom() {
    if (!IsTiled()) return ModelMDL::PlaceGeom();
    // The offset is added unturned, and the entity's angles are left out of the pose.
    SetGeomTransform({Vec_VarToFloat(GetEntity().pos) + GetOffset()});
}

// `tile` must be below GetTileCount(). A built tile is kept even if it has no triangles, so it is
// not built again.
std::optional<PlacedMesh> ModelTerrain::GetTile(int tile) const {
    if (!tiles_[tile]) tiles_[tile] = BuildTile(tile);
    return Mesh_Place(tiles_[tile].get(), GetTilePose());
}

std::vector<int> ModelTerrain::GetTilesInBox(const Box& box) const {
    const Box terrain = {GetBox().min + GetGeomPosition(), GetBox().max + GetGeomPosition()};
    if (tiles_.empty() || !Box_Overlaps(box, terrain)) return {};
    // StepAt holds the cell within the grid, so a box that juts out over an edge ends at the
    // outermost tiles.
    const auto column = [&](float x) { return StepAt(x - terrain.min.x, cell_width_, cells_.columns) / tile_cells_; };
    const auto row = [&](float y) { return StepAt(terrain.max.y - y, cell_height_, cells_.rows) / tile_cells_; };
    std::vector<int> tiles;
    // Rows run against y, so the box's high side gives the first row. With the terrain's top at
    // 500, cells of 100 and two cells to a tile, a box from 100 to 350 covers rows 0 to 2.
    for (int r = row(box.max.y); r <= row(box.min.y); ++r) {
        for (int c = column(box.min.x); c <= column(box.max.x); ++c) tiles.push_back(r * tile_counts_.columns + c);
    }
    return tiles;
}

size_t ModelTerrain::Collide(const ModelMDL& other, std::span<dContactGeom> contacts) const {
    if (!IsTiled()) return ModelMDL::Collide(other, contacts);
    const dGeomID geom = other.GetGeom();
    if (!geom) return 0;
    const Box bounds = BoundsOf(geom);
    const std::vector<int> tiles = GetTilesInBox(bounds);
    size_t count = 0;
    for (int tile : tiles) {
        // Each tile writes behind the contacts of the tiles before it.
        if (const auto mesh = GetTile(tile)) count += Ode_Collide(geom, mesh->Geom(), contacts.subspan(count));
        if (count < contacts.size()) continue;
        if (EngVar_WarnLevel(2)) Err_Raise(kErrTooManyContacts, "Terrain vs. Model");
        // Raising the error may have let the user cancel, so the abort is tested only afterwards.
        if (Engine_Aborting()) return 0;
        break;
    }
    // The triangles push only from above, so a shape whose centre has sunk under them would fall on through the
    // ground. It gets one contact that lifts its lowest point to the surface above its centre instead.
    const dReal* centre = dGeomGetPosition(geom);
    const std::optional<dContactGeom> surface = FindSurfaceAbove({centre[0], centre[1], centre[2]}, tiles);
    // With no surface above the centre, the contacts gathered from the tiles stand.
    if (!surface || contacts.empty()) return count;
    // The depth is measured along the upward normal: a surface at 120 over a lowest point at 70
    // gives 50.
    contacts[0] = {.pos = {surface->pos[0], surface->pos[1], surface->pos[2]},
                   .normal = {0, 0, 1},
                   .depth = surface->pos[2] - bounds.min.z,
                   .g1 = geom,
                   .g2 = surface->g1,
                   .side1 = -1,
                   .side2 = surface->side1};
    return 1;
}

std::optional<dContactGeom> ModelTerrain::FindSurfaceAbove(Vec3 point, std::span<const int> tiles) const {
    Ode_Start();
    const OwnedGeom ray(dCreateRay(nullptr, kSurfaceProbeLength));
    dGeomRaySet(ray.get(), point.x, point.y, point.z, 0, 0, 1);
    // The first tile that the ray meets decides. Later ones are not searched for a nearer hit.
    for (int tile : tiles) {
        const auto mesh = GetTile(tile);
        dContactGeom contact;
        // The tile is passed first, so `g1` and `side1` of the contact belong to it. Collide
        // relies on that when it moves them to the second place.
        if (mesh && Ode_Collide(mesh->Geom(), ray.get(), {&contact, 1})) return contact;
    }
    return std::nullopt;
}

std::optional<GridPoint> ModelTerrain::GetCellAt(Vec3 point) const {
    const Box& box = GetBox();
    // The point is tested as a box with sides of 1, in height too, so one just short of a low side
    // still counts.
    if (!Box_Overlaps(box, {point, point + Vec3{1, 1, 1}})) return std::nullopt;
    // Half a cell is added so that cutting off the fraction rounds: with cells of 100, a distance
    // of 140 gives 1 and 160 gives 2.
    return GridPoint{StepAt(point.x - box.min.x + cell_width_ / 2, cell_width_, cells_.columns),
                     StepAt(box.max.y - point.y + cell_height_ / 2, cell_height_, cells_.rows)};
}

void ModelTerrain::SetHeights(std::span<const float> heights) {
    ModelRecord& model = *GetEntity().model;
    // Passes only if the terrain flag is set and the chunk flag is not.
    if ((model.flags & (kModelTerrain | kModelChunk)) != kModelTerrain || !model.mesh) return;
    const std::span<FrameVertex> vertices = Mesh_VertexFrame(*model.mesh, GetFrame()).vertices;
    // A height is needed for each vertex of the frame. Any other number changes nothing.
    if (vertices.size() != heights.size()) return;
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i].position.z = heights[i] * cell_width_;
    model.flags |= kModelVerticesDirty;
}

ModelTerrainChunked::ModelTerrainChunked(ENTITY& entity, int frame) : ModelTerrain(entity, frame) {
    // Stops at the first chunk without a mesh, so the other methods may dereference the mesh of
    // each chunk kept here.
    for (const ModelRecord* chunk = entity.model; Model_Mesh(chunk); chunk = chunk->next_chunk) {
        chunks_.push_back(chunk);
    }
}

Box ModelTerrainChunked::ComputeBounds() const {
    if (chunks_.empty()) return {};
    Box box = kEmptyBox;
    for (const ModelRecord* chunk : chunks_) {
        for (const FrameVertex& vertex : Mesh_VertexFrame(*chunk->mesh, GetFrame()).vertices) {
            Box_AddPoint(box, vertex.position);
        }
    }
    // The vertices are in world coordinates, but the base class expects a box from the entity's
    // origin.
    const Vec3 origin = Vec_VarToFloat(GetEntity().pos);
    return {box.min - origin, box.max - origin};
}

void ModelTerrainChunked::Reshaped() {
    tiles_.clear();
    // A tile's number is the index of its chunk in `chunks_`.
    if (IsTiled()) tiles_.resize(chunks_.size());
}

std::unique_ptr<CollisionMesh> ModelTerrainChunked::BuildTile(int tile) const {
    const MeshData& mesh = *chunks_[tile]->mesh;
    ModelTriangles chunk;
    chunk.AddPart(mesh, tile, Mesh_VertexFrame(mesh, GetFrame()).vertices);
    // No scale or offset is applied, because the vertices are already where the identity pose of
    // GetTilePose leaves them.
    return std::make_unique<CollisionMesh>(std::move(chunk.vertices), chunk.solid);
}

std::vector<int> ModelTerrainChunked::GetTilesInBox(const Box& box) const {
    std::vector<int> tiles;
    for (int tile = 0; tile < GetTileCount(); ++tile) {
        if (Box_Overlaps(box, chunks_[tile]->box)) tiles.push_back(tile);
    }
    return tiles;
}

std::optional<GridPoint> ModelTerrainChunked::GetCellAt(Vec3) const {
    Err_Raise(kErrTerrainNotChunked);
    return std::nullopt;
}

void ModelTerrainChunked::SetHeights(std::span<const float>) { Err_Raise(kErrTerrainNotChunked); }

}  // namespace tesmar

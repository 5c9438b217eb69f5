// The rules of a terrain grid that drawing and collision share.
//
// Rows run towards lower y. Each cell is two triangles, so the first triangle of a cell is number
// row * 2 * (columns - 1) + 2 * column. A lower level of detail keeps every second row and column of the level above,
// and hangs a skirt from its border, which hides the cracks against finer neighbours.
#pragma once

#include <span>
#include <vector>

#include "world/model/mesh_data.h"

namespace tesmar {

/// The grid of a level of detail. Halving stops at a side that is even or below 3.
GridSize Terrain_LevelGrid(GridSize grid, int lod);

/// The number of vertices in the skirt of a grid.
int Terrain_SkirtSize(GridSize grid);

/// Appends the skirt to the vertices of a grid: its border, clockwise from the first vertex, 50 units lower.
void Terrain_BuildSkirt(std::vector<FrameVertex>& vertices, GridSize grid);

/// The vertices of a level of detail above 0, skirt included, taken from those of the full grid.
std::vector<FrameVertex> Terrain_LevelVertices(std::span<const FrameVertex> vertices, GridSize grid, int lod);

/// The triangles of a grid, followed by those of its skirt if wanted.
std::vector<MeshTriangle> Terrain_Triangles(GridSize grid, bool skirt);

/// Offsets into the triangle list, `last` excluded. A row's offset and a column's add up to a triangle number.
struct TriangleRange {
    int first, last;
    bool operator==(const TriangleRange&) const = default;
};

/// The offsets within a row of the cells from x0 to x1, in the coordinates of the terrain's vertices.
TriangleRange Terrain_CellRangeX(const MeshData& mesh, float x0, float x1);

/// The offsets of the rows from y0 to y1, in the coordinates of the terrain's vertices.
TriangleRange Terrain_CellRangeY(const MeshData& mesh, float y0, float y1);

/// Terrain_CellRangeX for world coordinates, given the x of the terrain's position and scale.
TriangleRange Terrain_WorldRangeX(const MeshData& mesh, float x0, float x1, float origin, float scale);

/// Terrain_CellRangeY for world coordinates, given the y of the terrain's position and scale.
TriangleRange Terrain_WorldRangeY(const MeshData& mesh, float y0, float y1, float origin, float scale);

}  // namespace tesmar

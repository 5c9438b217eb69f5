// Vertices, triangles and cell ranges of a terrain grid.
#include "world/terrain/terrain_grid.h"

namespace tesmar {
namespace {

constexpr float kSkirtDepth = 50;

/// The vertices around the grid: along the first row, down the last column, and back. No corner comes twice.
std::vector<int> Border(GridSize grid) {
    const auto [columns, rows] = grid;
    std::vector<int> border;
    int vertex = 0;
    for (const auto& [step, count] : {std::pair{1, columns}, {columns, rows}, {-1, columns}, {-columns, rows}}) {
        for (int i = 1; i < count; ++i, vertex += step) border.push_back(vertex);
    }
    return border;
}

/// Two triangles between a top edge from `a` to `c` and a bottom edge from `b` to `d`, seen from the front.
void Terrain_PutQuad(std::vector<MeshTriangle>& triangles, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    triangles.push_back({a, c, b});
    triangles.push_back({b, c, d});
}

/// The cells from `from` to `to` of `cells` that lie between `start` and `end`, each `stride` triangles long.
TriangleRange CellRange(float from, float to, float start, float end, int cells, int stride) {
    if (cells < 1 || start == end) return {0, 0};
    const auto offset = [&](float coordinate, float extra) {
        const float cell = (coordinate - start) * cells / (end - start) + extra;
        return (cell > 0 ? static_cast<int>(std::min<float>(cell, cells)) : 0) * stride;
    };
    return {offset(from, 0), offset(to, 1)};
}

}  // namespace

GridSize Terrain_LevelGrid(GridSize grid, int lod) {
    const auto halves = [](int side) { return side > 2 && side % 2 == 1; };
    for (; lod > 0 && halves(grid.columns) && halves(grid.rows); --lod)
        grid = {grid.columns / 2 + 1, grid.rows / 2 + 1};
    return grid;
}

int Terrain_SkirtSize(GridSize grid) { return 2 * (grid.columns - 1) + 2 * (grid.rows - 1); }

void Terrain_BuildSkirt(std::vector<FrameVertex>& vertices, GridSize grid) {
    for (int vertex : Border(grid)) {
        vertices.push_back(FrameVertex(vertices[vertex]));
        vertices.back().position.z -= kSkirtDepth;
    }
}

std::vector<FrameVertex> Terrain_LevelVertices(std::span<const FrameVertex> vertices, GridSize grid, int lod) {
    const GridSize coarse = Terrain_LevelGrid(grid, lod);
    const int step = (grid.columns - 1) / (coarse.columns - 1);
    std::vector<FrameVertex> kept;
    for (int row = 0; row < grid.rows; row += step) {
        for (int column = 0; column < grid.columns; column += step)
            kept.push_back(vertices[row * grid.columns + column]);
    }
    Terrain_BuildSkirt(kept, coarse);
    return kept;
}

std::vector<MeshTriangle> Terrain_Triangles(GridSize grid, bool skirt) {
    std::vector<MeshTriangle> triangles;
    for (int row = 0; row + 1 < grid.rows; ++row) {
        for (int column = 0; column + 1 < grid.columns; ++column) {
            const int v = row * grid.columns + column;
            Terrain_PutQuad(triangles, v, v + grid.columns, v + 1, v + grid.columns + 1);
        }
    }
    if (!skirt) return triangles;

    // Seen from outside, the border runs from right to left.
    const std::vector<int> border = Border(grid);
    const int hem = grid.columns * grid.rows;
    for (size_t right = 0; right < border.size(); ++right) {
        const size_t left = (right + 1) % border.size();
        Terrain_PutQuad(triangles, border[left], hem + left, border[right], hem + right);
    }
    return triangles;
}

TriangleRange Terrain_CellRangeX(const MeshData& mesh, float x0, float x1) {
    if (mesh.grid.columns == 0) return {0, 0};
    const std::span<const FrameVertex> vertices = Mesh_BaseVertices(mesh);
    const int cells = mesh.grid.columns - 1;
    return CellRange(x0, x1, vertices[0].position.x, vertices[cells].position.x, cells, 2);
}

TriangleRange Terrain_CellRangeY(const MeshData& mesh, float y0, float y1) {
    if (mesh.grid.columns == 0) return {0, 0};
    const std::span<const FrameVertex> vertices = Mesh_BaseVertices(mesh);
    return CellRange(y1, y0, vertices[0].position.y, vertices.back().position.y, mesh.grid.rows - 1,
                     2 * (mesh.grid.columns - 1));
}

TriangleRange Terrain_WorldRangeX(const MeshData& mesh, float x0, float x1, float origin, float scale) {
    return scale == 0 ? TriangleRange{0, 0} : Terrain_CellRangeX(mesh, (x0 - origin) / scale, (x1 - origin) / scale);
}

TriangleRange Terrain_WorldRangeY(const MeshData& mesh, float y0, float y1, float origin, float scale) {
    return scale == 0 ? TriangleRange{0, 0} : Terrain_CellRangeY(mesh, (y0 - origin) / scale, (y1 - origin) / scale);
}

}  // namespace tesmar

// Places chunks, links them, and finds vertices among them.
#include "world/terrain/terrain_chunks.h"

#include <vector>

#include "world/entity/entity.h"
#include "world/model/frames.h"
#include "world/model/mesh_state.h"

namespace tesmar {
namespace {

/// How many chunks the terrain has along each side. All but the last of a side are as large as the first.
GridSize ChunkCounts(const MeshData& first) {
    // Chunks share their borders, so one of n vertices covers n - 1 cells, and this divides the
    // cells of the side, rounding up. With chunks of 65, a side of 257 gives 319 / 64 = 4 and one
    // of 258 gives 5.
    const auto count = [](int whole, int chunk) { return (whole + chunk - 3) / (chunk - 1); };
    return {count(first.whole_grid.columns, first.grid.columns), count(first.whole_grid.rows, first.grid.rows)};
}

/// The cell of `cells` in which a share of the side lies.
int CellAt(float share, int cells) {
    // Shares of 1 or more end in the last cell, and those of 0 or less in the first. Limiting
    // before the conversion keeps large values within int.
    return share > 0 ? static_cast<int>(std::min<float>(share * cells, cells - 1)) : 0;
}

}  // namespace

Box Terrain_PlacedBox(const ModelRecord& chunk) {
    Box box = kEmptyModelBox;
    for (const FrameVertex& vertex : Mesh_BaseVertices(*chunk.mesh)) Box_AddPoint(box, vertex.position);
    return {box.min - Vec3{1, 1, 1}, box.max + Vec3{1, 1, 1}};
}

void Terrain_PlaceChunk(ENTITY& entity, ModelRecord& chunk) {
    // Goes on only for a chunk that is not placed yet. The vertices are changed in place, so a
    // second run would scale and move them again.
    if ((chunk.flags & (kModelChunk | kModelPlaced)) != kModelChunk || !Model_Mesh(&chunk)) return;
    Mesh_TakeBack(chunk);
    const Vec3 scale = Vec_VarToFloat(entity.scale);
    const Vec3 origin = Vec_VarToFloat(entity.pos);
    for (const MeshFrame& frame : chunk.mesh->frames) {
        for (FrameVertex& vertex : frame.vertices) vertex.position = Vec_MulComponents(vertex.position, scale) + origin;
    }
    // Has to follow the loop, as the box is measured from the moved vertices.
    chunk.box = Terrain_PlacedBox(chunk);
    chunk.owner = &entity;
    chunk.flags |= kModelPlaced | kModelVerticesDirty;
}

void Terrain_LinkChunks(ModelRecord& first) {
    std::vector<ModelRecord*> chunks;
    for (ModelRecord* chunk = &first; chunk; chunk = chunk->next_chunk) chunks.push_back(chunk);
    const size_t columns = ChunkCounts(*first.mesh).columns;
    const auto join = [&](size_t a, ChunkSide towards_b, size_t b, ChunkSide towards_a) {
        chunks[a]->neighbours[towards_b] = chunks[b];
        chunks[b]->neighbours[towards_a] = chunks[a];
    };
    // Each chunk is joined to the one before it in its row and to the one above, which sets both
    // directions at once. With 3 columns, chunk 4 is joined to 3 and 1, while chunk 3 begins a row
    // and is joined only to 0. The row above lies towards plus y.
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (i % columns != 0) join(i - 1, kChunkPlusX, i, kChunkMinusX);
        if (i >= columns) join(i - columns, kChunkMinusY, i, kChunkPlusY);
    }
}

std::optional<ChunkVertex> Terrain_VertexToChunk(ModelRecord& first, int vertex) {
    if (vertex < 0 || !Model_Mesh(&first)) return std::nullopt;
    if (!(first.flags & kModelChunk)) {
        // Numbers run on from mesh to mesh: after a mesh of 100 vertices, number 120 is vertex 20
        // of the next.
        for (ModelRecord* part = &first; Model_Mesh(part); part = part->next_chunk) {
            if (vertex < part->mesh->vertex_count) return ChunkVertex{part, vertex};
            vertex -= part->mesh->vertex_count;
        }
        return std::nullopt;
    }

    const MeshData& mesh = *first.mesh;
    int column = vertex % mesh.whole_grid.columns;
    int row = vertex / mesh.whole_grid.columns;
    if (row >= mesh.whole_grid.rows) return std::nullopt;
    ModelRecord* chunk = &first;
    // A vertex on a shared border goes to the further chunk, as its column 0. With 65 columns per
    // chunk, column 130 becomes 66 and then 2 in the third chunk. Only where no neighbour follows
    // does the last column stay.
    for (; column >= mesh.grid.columns - 1 && chunk->neighbours[kChunkPlusX]; column -= mesh.grid.columns - 1) {
        chunk = chunk->neighbours[kChunkPlusX];
    }
    for (; row >= mesh.grid.rows - 1 && chunk->neighbours[kChunkMinusY]; row -= mesh.grid.rows - 1) {
        chunk = chunk->neighbours[kChunkMinusY];
    }
    // Uses the width of the chunk that was found, since the last one of a row may be narrower.
    return ChunkVertex{chunk, row * chunk->mesh->grid.columns + column};
}

std::optional<int> Terrain_ChunkToVertex(const ModelRecord& first, ChunkVertex vertex) {
    int earlier_vertices = 0, index = 0;
    const ModelRecord* part = &first;
    for (; part && part != vertex.chunk; part = part->next_chunk, ++index) {
        if (!Model_Mesh(part)) return std::nullopt;
        earlier_vertices += part->mesh->vertex_count;
    }
    if (!part || !Model_Mesh(part) || vertex.vertex < 0 || vertex.vertex >= part->mesh->vertex_count) {
        return std::nullopt;
    }
    if (!(first.flags & kModelChunk)) return earlier_vertices + vertex.vertex;

    // All chunks but the last of a row or column are as large as the first, and share one border with the next.
    const MeshData& mesh = *first.mesh;
    const int chunk_columns = ChunkCounts(mesh).columns;
    const int columns = part->mesh->grid.columns;
    // In a terrain 257 wide with chunks of 65 by 65, vertex 67 of chunk 5 lies in column 1 * 64 +
    // 2 = 66 and row 1 * 64 + 1 = 65, which makes 65 * 257 + 66 = 16771. All copies of a border
    // vertex get the same number.
    const int column = index % chunk_columns * (mesh.grid.columns - 1) + vertex.vertex % columns;
    const int row = index / chunk_columns * (mesh.grid.rows - 1) + vertex.vertex / columns;
    return row * mesh.whole_grid.columns + column;
}

std::optional<ChunkVertex> Terrain_SharedVertex(ChunkVertex vertex, int columns, int rows) {
    if (!(vertex.chunk->flags & kModelChunk) || (columns == 0 && rows == 0)) return std::nullopt;
    const GridSize grid = vertex.chunk->mesh->grid;
    const int column = vertex.vertex % grid.columns;
    const int row = vertex.vertex / grid.columns;
    // A direction of 0 sets no condition; -1 needs the first row or column, and 1 the last.
    const auto on_border = [](int at, int side, int direction) {
        return direction == 0 || at == (direction < 0 ? 0 : side - 1);
    };
    if (!on_border(column, grid.columns, columns) || !on_border(row, grid.rows, rows)) return std::nullopt;

    ModelRecord* twin = vertex.chunk;
    if (columns != 0) twin = twin->neighbours[columns < 0 ? kChunkMinusX : kChunkPlusX];
    // A diagonal neighbour is reached in two steps, by way of the one beside it.
    if (rows != 0 && twin) twin = twin->neighbours[rows < 0 ? kChunkPlusY : kChunkMinusY];
    if (!twin) return std::nullopt;

    const auto across = [](int at, int side, int direction) {
        return direction == 0 ? at : direction < 0 ? side - 1 : 0;
    };
    const GridSize other = twin->mesh->grid;
    // The twin lies on the opposite border, counted in the neighbour's own size. One chunk to the
    // right of a 65-wide chunk, vertex 129 (row 1, column 64) becomes row 1, column 0, which is 33
    // if the neighbour is 33 wide.
    return ChunkVertex{twin, across(row, other.rows, rows) * other.columns + across(column, other.columns, columns)};
}

int Terrain_NextVertex(const ENTITY& entity, Vec3 position) {
    if (!(entity.model->flags & kModelTerrain) || !Model_Mesh(entity.model)) return 0;
    const Box box = Model_GetFrameBox(*entity.model);
    const Vec3 scale = Vec_VarToFloat(entity.scale);
    const Vec3 size = Vec_MulComponents(box.max - box.min, scale);
    if (size.x == 0 || size.y == 0) return 0;

    const Vec3 offset = position - Vec_VarToFloat(entity.pos) - Vec_MulComponents(box.min, scale);
    const GridSize grid = entity.model->mesh->whole_grid;
    // Rows start at the highest y, hence the reversed share. On a 10 by 10 grid, the corner of
    // lowest x and y gives 9 * 10 + 0 + 1 = 91.
    return CellAt(1 - offset.y / size.y, grid.rows) * grid.columns + CellAt(offset.x / size.x, grid.columns) + 1;
}

}  // namespace tesmar

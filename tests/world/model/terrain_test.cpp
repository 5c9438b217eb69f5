// Terrain meshes, their chunks and their levels of detail.
#include "gfx/mesh/mesh_vertex.h"
#include "model_test.h"
#include "support/terrain_builder.h"
#include "world/entity/entity.h"
#include "world/model/mesh_buffers.h"
#include "world/model/vertex_access.h"
#include "world/terrain/terrain_chunks.h"
#include "world/terrain/terrain_grid.h"

namespace tesmar {
namespace {

using Terrain = ModelTest;

// Builds small height grids in code, loads them as terrain and compares the meshes with figures
// that can be worked out by hand. The slope's height equals its x, so a wrong column shows in z as
// well. Larger grids split into a linked chain of chunks that repeat the vertices along their
// common edges, and several tests follow one grid vertex through all its copies. Grid numbers run
// along x first, then row by row toward negative y.
TerrainBuilder Slope(int columns, int rows) {
    return TerrainBuilder(columns, rows).SetHeights([](float x, float) { return x; });
}

TEST_F(Terrain, AGridHasItsHeightsNormalsAndTextureCoordinates) {
    ev::detail_size = Var_FromInt(-4);
    const MeshData& mesh = *Create("hill_0.hmp", Slope(3, 3).AddSkin(SkinImage::Solid(0, 100, 60)).Build()).model->mesh;
    const std::vector<MeshTriangle> expected = {{0, 1, 3}, {3, 1, 4}, {1, 2, 4}, {4, 2, 5},
                                                {3, 4, 6}, {6, 4, 7}, {4, 5, 7}, {7, 5, 8}};
    EXPECT_TRUE(std::ranges::equal(Mesh_Triangles(mesh), expected));
    const std::span<const FrameVertex> vertices = Mesh_BaseVertices(mesh);
    EXPECT_VEC(vertices[2].position, 10, 10, 10);
    EXPECT_VEC(vertices[2].normal, -0.707f, 0, 0.707f);
    // The skin is 100 texels wide and the coordinates are fractions of 128, so the outer columns
    // sit half a texel inside it, at 0.5 and 99.5. The second set repeats four times as often:
    // 99.5 * 4 = 398.
    EXPECT_VEC((Vec3{vertices[0].u, vertices[2].u, vertices[2].u2}) * 128, 0.5f, 99.5f, 398);

    EXPECT_EQ(Terrain_CellRangeX(mesh, -90, -80), (TriangleRange{0, 0}));
    // An X range counts triangles within one row of cells: two cells of two triangles give 0 to 4,
    // however far the limits reach.
    EXPECT_EQ(Terrain_CellRangeX(mesh, -1e30f, 1e30f), (TriangleRange{0, 4}));
    // Taken from origin 100 at scale 2, 90 to 95 becomes -5 to -2.5, which lies in the second row
    // of cells, triangles 4 up to but not including 8.
    EXPECT_EQ(Terrain_WorldRangeY(mesh, 90, 95, 100, 2), (TriangleRange{4, 8}));
}

TEST_F(Terrain, ChunksCoverTheGridAndStandWhereTheirEntityDoes) {
    ENTITY& terrain = Create("hill.hmp", Slope(100, 100).Build(), {0, 0, Var_FromInt(1000)});
    ModelRecord* const first = terrain.model;
    EXPECT_EQ(Ent_ChainNth(first, 16), nullptr);
    const ModelRecord& last = *Ent_ChainNth(first, 15);
    // A full chunk spans 32 cells. Of the 99 cells on a side, three chunks take 96, which leaves 3
    // cells and so 4 vertices.
    EXPECT_EQ(last.mesh->grid, (GridSize{4, 4}));
    EXPECT_EQ(last.neighbours[kChunkPlusY], Ent_ChainNth(first, 11));
    EXPECT_EQ(last.neighbours[kChunkPlusX], nullptr);
    EXPECT_VEC(Mesh_BaseVertices(*last.mesh).back().position, 495, -495, 1495);
    // Column 96 stands at -495 + 960 = 465. The chunk's box is in world space with a margin of 1,
    // hence 464, and 1464 with the entity's height; the entity's own bounds below have neither.
    EXPECT_VEC(last.box.min, 464, -496, 1464);
    EXPECT_VEC(Ent_GetBounds(terrain).max, 495, 495, 495);
    EXPECT_EQ(Terrain_NextVertex(terrain, {495, -9999, 0}), 10000);
    // The position is 1.1 steps from the first column and row, so it rounds to vertex 1 * 100 + 1
    // = 101, and the result counts from one.
    EXPECT_EQ(Terrain_NextVertex(terrain, {-484, 484, 0}), 102);
    EXPECT_NE(Create("hill.hmp").model, first);
}

TEST_F(Terrain, EveryCopyOfAVertexGivesBackItsNumberOverTheGrid) {
    ENTITY& terrain = Create("field.hmp", TerrainBuilder(50, 40).Build());
    for (int number = 0; number < 50 * 40; ++number) {
        const std::optional<ChunkVertex> found = Terrain_VertexToChunk(*terrain.model, number);
        ASSERT_TRUE(found);
        EXPECT_EQ(Terrain_ChunkToVertex(*terrain.model, *found), number);
        for (int rows = -1; rows <= 1; ++rows) {
            for (int columns = -1; columns <= 1; ++columns) {
                // The offsets step to neighbouring chunks. Most vertices have no twin there, while
                // one on a seam must lead back to the same grid number from each side.
                const std::optional<ChunkVertex> twin = Terrain_SharedVertex(*found, columns, rows);
                if (!twin) continue;
                EXPECT_EQ(Terrain_ChunkToVertex(*terrain.model, *twin), number) << columns << ", " << rows;
            }
        }
    }
    ModelRecord& last = *Ent_ChainNth(terrain.model, 3);
    // One past the last vertex is refused, and so is a chunk that belongs to another terrain's
    // chain.
    EXPECT_EQ(Terrain_ChunkToVertex(*terrain.model, {&last, last.mesh->vertex_count}), std::nullopt);
    EXPECT_EQ(Terrain_ChunkToVertex(*Create("plain.hmp", TerrainBuilder(50, 40).Build()).model, {&last, 0}),
              std::nullopt);
}

TEST_F(Terrain, ACornerVertexIsRaisedInAllFourChunks) {
    const auto by_record = [](ENTITY& terrain, int vertex) {
        VertexInfo info = {};
        ASSERT_TRUE(Ent_GetVertex(terrain, info, vertex));
        EXPECT_EQ(info.chunk_number, Var_FromInt(3));
        // With the pointer cleared and 0 passed as the number, the rest of the record has to
        // identify the vertex.
        info.vertex = nullptr;
        info.position.z += Var_FromInt(77);
        ASSERT_TRUE(Ent_SetVertex(terrain, info, 0));
    };
    const auto by_position = [](ENTITY& terrain, int vertex) {
        Mesh_SetVertexPosition(terrain, *Ent_SourceVertex(terrain, vertex), {0, 0, 1077});
    };
    // The unary plus turns each lambda into a plain function pointer, so that both pairs have the
    // same type and can share one list.
    for (const auto& [file, raise] : {std::pair{"plain.hmp", +by_record}, std::pair{"field.hmp", +by_position}}) {
        ENTITY& terrain = Create(file, TerrainBuilder(50, 40).Build(), {0, 0, Var_FromInt(1000)});
        // Column 32 of row 32 is where the four chunks meet: x = -245 + 320 = 75 and y = 195 - 320
        // = -125.
        raise(terrain, 32 * 50 + 32);
        Mesh_Commit(terrain);

        for (const ModelRecord* chunk = terrain.model; chunk; chunk = chunk->next_chunk) {
            const std::span<const FrameVertex> vertices = Mesh_BaseVertices(*chunk->mesh);
            const auto raised = [](const FrameVertex& vertex) { return vertex.position.z != 1000; };
            ASSERT_EQ(std::ranges::count_if(vertices, raised), 1);
            EXPECT_VEC(std::ranges::find_if(vertices, raised)->position, 75, -125, 1077);
            EXPECT_EQ(chunk->box.max.z, 1078);
        }
        EXPECT_EQ(terrain.bounds.max.z, 77);
        VertexInfo beyond = {};
        EXPECT_FALSE(Ent_GetVertex(terrain, beyond, 50 * 40));
    }
}

TEST_F(Terrain, LevelsOfDetailHalveTheGridAndHangASkirtFromIt) {
    ev::terrain_lod = Var_FromInt(3);
    ev::terrain_chunk = Var_FromInt(10);
    ModelRecord* const first = Create("hill.hmp", TerrainBuilder(20, 17).Build()).model;
    const MeshData& mesh = *first->mesh;
    ASSERT_EQ(mesh.grid, (GridSize{17, 17}));
    ASSERT_EQ(mesh.highest_lod, 2);
    // Level 2 keeps every fourth vertex, so 16 cells become 4 by 4 with 32 triangles, and each of
    // the 16 rim edges adds two for the skirt.
    EXPECT_EQ(mesh.triangle_counts[2], 32 + 2 * 16);
    // The second chunk is only 3 cells wide, which cannot be halved, so its grid stays whole.
    EXPECT_EQ(Terrain_LevelGrid(first->next_chunk->mesh->grid, 2), (GridSize{4, 17}));

    const std::vector<FrameVertex> vertices = Terrain_LevelVertices(Mesh_BaseVertices(mesh), mesh.grid, 2);
    ASSERT_EQ(vertices.size(), 25u + 16);
    // Skirt vertices follow the rim from the first corner: 0 to 4 along the top row, then 9, which
    // makes 9 the one at index 5.
    EXPECT_VEC(vertices[25 + 5].position, vertices[9].position - Vec3{0, 0, 50});
    const Vec3 inside = vertices[12].position - Vec3{0, 0, 25};
    for (const MeshTriangle& triangle : Mesh_Triangles(mesh, 2)) {
        const Vec3 a = vertices.at(triangle[0]).position;
        // Front faces wind clockwise, hence the third corner before the second in the product.
        // Each must point away from a spot midway down the skirt.
        const Vec3 front = Vec_Cross(vertices.at(triangle[2]).position - a, vertices.at(triangle[1]).position - a);
        EXPECT_GT(Vec_Dot(front, a - inside), 0);
    }
}

TEST_F(Terrain, EachFlatTerrainIsItsOwn) {
    const auto flat = [](int columns, int rows) {
        Model_SetTerrainSource(nullptr, columns, rows, 10);
        return Model_Load(kFlatTerrainName, 0);
    };
    const ModelRecord* small = flat(3, 2);
    EXPECT_VEC(flat(11, 5)->box.max, 100, 40, 0);
    // Both terrains were loaded under the same name, so the second load must leave the first
    // record as it was.
    EXPECT_VEC(small->box.max, 20, 10, 0);
    EXPECT_VEC(Mesh_BaseVertices(*small->mesh)[0].normal, 0, 0, 1);

    BMAP* const skin = Bmap_CreateBlank(4, 4, 4);
    Model_SetTerrainSource(skin, 2, 2, 10);
    for (int again = 0; again < 2; ++again) EXPECT_EQ(Model_Load(kFlatTerrainName, 0)->mesh->skins[0], skin);
    Bmap_Remove(skin);
    EXPECT_EQ(Model_Load(kFlatTerrainName, 0)->mesh->skins[0], nullptr);

    EXPECT_EQ(flat(1, 5), nullptr);
    EXPECT_EQ(TakeErrors(), "^: Bad HMP format");
    // 255 * 255 * 2 = 130050 faces is already too many; INT_MAX checks that the count does not
    // overflow past the limit.
    for (int side : {256, INT_MAX}) {
        EXPECT_EQ(flat(side, side), nullptr);
        EXPECT_EQ(TakeErrors(), "^: Bad Mesh size (> 64K faces)");
    }
}

}  // namespace
}  // namespace tesmar

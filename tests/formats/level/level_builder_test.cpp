// The level builder's own work, on which the pictures and collisions of other tests rest.
#include "support/level_builder.h"

#include <gtest/gtest.h>

namespace tesmar {
namespace {

/// The sum of the triangles' areas, and of their areas times their normals: zero for a closed surface.
std::pair<float, Vec3> Measure(const LevelBuilder& builder) {
    // The level read from it may refer to these bytes, so they stay in a variable for the whole
    // function.
    const Bytes file = builder.Build();
    const LevelFile level = std::get<LevelFile>(LevelFile_Read(file));
    float area = 0;
    Vec3 sum{};
    for (const LevelFileMesh& mesh : level.meshes) {
        for (const LevelFileMesh::Triangle& triangle : mesh.triangles) {
            const auto corner = [&](int i) { return mesh.vertices[triangle.corners[i]].position; };
            // Front faces run clockwise, hence corner 2 before corner 1 in the product. Half of
            // its length is the triangle's area.
            const Vec3 normal = Vec_Cross(corner(2) - corner(0), corner(1) - corner(0)) / 2;
            area += Vec_Length(normal);
            sum += normal;
        }
    }
    return {area, sum};
}

TEST(LevelBuilder, JoinsRoomsAndBlocksIntoOneClosedSurface) {
    LevelBuilder level;
    const Surface stone = level.AddTexture("stone", SkinImage::Solid(0x808080));
    level.AddRoom({{0, 0, 0}, {100, 100, 100}}, stone);
    level.AddRoom({{110, 0, 0}, {210, 100, 100}}, stone);
    level.AddRoom({{90, 40, 0}, {120, 60, 50}}, stone);  // A door, which reaches into both.
    level.AddBlock({{20, 20, 0}, {30, 30, 100}}, stone);
    // Each room has 6 * 100 * 100 of surface. The door cuts 20 * 50 out of two walls and adds a
    // passage 10 long with a girth of 140. The pillar covers 10 * 10 of floor and of ceiling and
    // adds four sides of 10 * 100.
    const float rooms = 2 * 60000, door = -2 * 1000 + 1400, pillar = -2 * 100 + 4000;
    EXPECT_EQ(Measure(level), std::pair(rooms + door + pillar, Vec3{}));
}

TEST(LevelBuilder, ARampIsOpenOnlyBelow) {
    for (Vec3 uphill : {Vec3{1, 0, 0}, Vec3{0, -1, 0}}) {
        LevelBuilder level;
        level.AddRamp({{0, 0, 0}, {40, 20, 30}}, uphill, level.AddTexture("stone", SkinImage::Solid(0x808080)));
        // The missing underside measures 40 * 20 and would have added -800 in z, so the rest sums
        // to +800 whichever way the ramp climbs.
        EXPECT_EQ(Measure(level).second, (Vec3{0, 0, 800}));
    }
}

TEST(LevelBuilder, BakesShadowsWhereAMeshsCoordinatesLookForThem) {
    LevelBuilder builder;
    // Without base light, a texel in shadow is black.
    builder.Plan().base_light = 0;
    const Surface stone = builder.AddTexture("stone", SkinImage::Solid(0x808080)).Scaled(2);
    builder.AddShape({{{{0, 0, 0}, {0, 200, 0}, {200, 200, 0}, {200, 0, 0}}, stone}});
    builder.AddBlock({{150, 150, 0}, {180, 180, 100}}, stone);
    // The light hangs over the middle of the floor, about 154 units from each of its corners, so
    // the lit corners share one expected value. The line to {200, 200, 0} runs through the block.
    builder.AddLight({.position = {100, 100, 60}, .range = 1000});
    const Bytes file = builder.Build();
    const LevelFile level = std::get<LevelFile>(LevelFile_Read(file));
    for (const LevelFileMesh::Vertex& vertex : level.meshes.back().vertices) {
        const auto texel = [&](int axis) { return static_cast<size_t>(vertex.lightmap_uv[axis] * 256); };
        const bool behind_block = vertex.position == Vec3{200, 200, 0};
        // The lightmap is 256 texels wide with three bytes each. The tolerance of 3 leaves room
        // for rounding.
        EXPECT_NEAR(level.lightmap_data[(texel(1) * 256 + texel(0)) * 3], behind_block ? 0 : 84, 3);
    }
}

}  // namespace
}  // namespace tesmar

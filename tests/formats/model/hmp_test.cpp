// The terrain reader.
#include "formats/model/hmp.h"

#include <gtest/gtest.h>

#include "support/terrain_builder.h"

namespace tesmar {
namespace {

// Feeds the terrain reader with built files, whole or with a few bytes overwritten, and checks
// cell sizes, normals, skins and the conversion to a model. Slope supplies the usual terrain, a
// grid of 3 by 3 points as high as their x, and Patched returns a damaged copy. Refusal shows as
// an empty result, and calling value() on one throws and fails the test.
template <class T>
Bytes Patched(Bytes file, size_t offset, T value) {
    std::memcpy(&file.at(offset), &value, sizeof value);
    return file;
}

TerrainBuilder Slope() {
    return TerrainBuilder(3, 3).SetHeights([](float x, float) { return x; });
}

TEST(Hmp, TakesTheCellSizeFromTheScaleUnlessThatIsZero) {
    EXPECT_EQ(ReadHmp(Slope().Build()).value().cell.x, 10);
    // The scale times 65535 is the full width of 50, divided among the two cells between three
    // columns.
    EXPECT_FLOAT_EQ(ReadHmp(Patched(Slope().Build(), 8, 50.0f / 65535)).value().cell.x, 25);
}

TEST(Hmp, BothLayoutsStoreTheNormalOfASlope) {
    for (const char* magic : {"HMP5", "HMP7"}) {
        const HmpTerrain terrain = ReadHmp(Slope().Build(magic)).value();
        EXPECT_LT(Vec_Distance(Hmp_EntryNormal(terrain, terrain.frames[0].entries[4]), {0.707f, 0, 0.707f}), 0.2f);
    }
    // Two components near 1 have squares that add up to about 2, which leaves no positive rest for
    // z.
    EXPECT_EQ(Hmp_EntryNormal({}, {0, {127, 127}}).z, 0) << "too long a normal must not give NaN";
}

TEST(Hmp, EffectTextsComeWithALengthOrATerminator) {
    ImportedSkin skin = SkinImage::Solid(0, 1, 1).Encode();
    skin.effect = std::string("pass") + '\0';
    const Bytes counted = Slope().AddSkin(skin).Build();
    EXPECT_EQ(ReadHmp(counted).value().skins[0].effect, "pass");
    // The offset skips the header, 12 bytes of skin header and one texel of three bytes, so it
    // hits the effect's length. Read as text, the four letters join the effect that follows.
    EXPECT_EQ(ReadHmp(Patched(counted, 84 + 12 + 3, std::array{'o', 'n', 'e', ' '})).value().skins[0].effect,
              "one pass");
}

TEST(Hmp, RefusesBrokenGrids) {
    const Bytes file = Slope().Build();
    for (float columns : {0.0f, 1.5f, 5.0f, -3.0f, 1e30f, NAN})
        EXPECT_FALSE(ReadHmp(Patched(file, 44, columns))) << columns;
    EXPECT_FALSE(ReadHmp(Patched(file, 3, '4')));
    EXPECT_FALSE(ReadHmp(Patched(file, 60, 0x7FFFFFFF)));
    EXPECT_FALSE(ReadHmp(Patched(file, 84, 0))) << "a frame of another type";
    for (size_t size = 0; size < file.size(); ++size) EXPECT_FALSE(ReadHmp(ByteSpan(file).first(size)));
}

TEST(Hmp, ImportsAsACentredModel) {
    const ImportedModel model = ImportModel(Slope().AddFrame("flood", [](float, float) { return 7; }).Build()).value();
    ASSERT_EQ(model.triangles.size(), 8u);
    // Two by two cells give 8 triangles; this is the second of the first cell.
    EXPECT_EQ(model.triangles[1].corners, (std::array<uint32_t, 3>{1, 4, 3}));
    // Vertex 2 ends the first row. The grid is centred, so x and y run from -10 to 10, with the
    // first row at y = 10.
    EXPECT_EQ(model.vertices.at(2).position, (Vec3{10, 10, 10}));
    EXPECT_EQ(model.vertices[2].tex_coords[0], (TexCoord{1, 0}));
    EXPECT_EQ(model.frames.at(1).vertices.at(8).position, (Vec3{10, -10, 7}));
    EXPECT_FALSE(ImportModel(Patched(Slope().Build("HMP5"), 4, 1)));
    EXPECT_TRUE(ImportModel(Patched(Slope().Build("HMP7"), 4, 1)));
}

}  // namespace
}  // namespace tesmar

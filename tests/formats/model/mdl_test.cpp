// The MDL readers and the writer.
#include <gtest/gtest.h>

#include <set>

#include "formats/model/mdl7_writer.h"
#include "formats/model/normal_table.h"
#include "support/model_builder.h"

namespace tesmar {
namespace {

using Corners = std::array<uint32_t, 3>;

// `at` throws if the first byte lies outside the file; the rest of the value must fit too.
template <class T>
Bytes Patched(Bytes file, size_t offset, T value) {
    std::memcpy(&file.at(offset), &value, sizeof value);
    return file;
}

/// A group of four vertices at height `z` with two triangles, in which vertex 0 has two pairs of texture coordinates.
void WriteSeamedSquare(MDL7W& out, float z) {
    out.BeginGroup("square");
    // Coordinate 4 differs from coordinate 0, so vertex 0 needs a copy for the second triangle.
    // Coordinate 5 repeats coordinate 2, so vertex 2 does not.
    for (TexCoord coord : {TexCoord{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}, {1, 1}}) out.AddTexCoord(coord);
    out.AddTriangle({.vertices = {0, 1, 2}, .tex_coords = {{{0, 1, 2}}}});
    out.AddTriangle({.vertices = {0, 2, 3}, .tex_coords = {{{4, 5, 3}}}});
    for (int i = 0; i < 4; ++i) out.AddVertex({{float(i), 0, z}, {0, 0, -1}});
    out.EndGroup();
}

TEST(Mdl7, NumbersAllSourceVerticesBeforeTheCopiesAndFallsBackToCoarserLists) {
    MDL7W out;
    WriteSeamedSquare(out, 10);
    WriteSeamedSquare(out, 20);
    out.BeginDetailChunk();
    out.BeginDetailGroup(1);
    out.BeginDetailList(0);
    // Corner numbers count within the group, and coordinate 4 calls for the copy of vertex 0
    // again.
    out.AddDetailTriangle({.vertices = {0, 1, 3}, .tex_coords = {{{4, 1, 3}}}});
    out.EndDetailList();
    out.EndDetailGroup();
    out.EndDetailChunk();

    const ImportedModel model = ImportModel(out.Finish()).value();
    EXPECT_EQ(model.source_vertex_count, 8u);
    ASSERT_EQ(model.vertices.size(), 10u) << "equal coordinates under another index need no copy";
    // The eight source vertices of both groups come first, then the copies: 8 for the first group
    // and 9 for the second.
    EXPECT_EQ(model.triangles[1].corners, (Corners{8, 2, 3}));
    EXPECT_EQ(model.triangles[3].corners, (Corners{9, 6, 7}));
    EXPECT_EQ(model.vertices[9].source, 4);
    EXPECT_EQ(model.vertices[9].position, (Vec3{0, 0, 20}));
    // WriteSeamedSquare wrote {0, 0, -1}: the file holds normals the other way round.
    EXPECT_EQ(model.vertices[9].normal, (Vec3{0, 0, 1}));
    EXPECT_EQ(model.vertices[9].tex_coords[0], (TexCoord{0.5f, 0.5f}));
    // One list was written, for the second group. The first group contributes its two full
    // triangles to each list, and the other two lists repeat the one written.
    ASSERT_EQ(model.detail_lists.size(), 3u);
    for (const auto& list : model.detail_lists) {
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[2].corners, (Corners{9, 5, 7}));
    }
}

TEST(Mdl7, ReadsShortRecordsLaidOutByHand) {
    ByteWriter out;
    out.FixedText("MDL7", 8);
    out.Write(std::array<uint32_t, 5>{1, 1, 48 + 16 + 44 + 12 + 3 * 16, 0, 0});
    // The sizes of the records: 16 for a bone, which leaves no room for a name, 12 for a triangle
    // and 16 for a vertex. The reader must step by these and not by the sizes that the writer
    // uses.
    out.Write(std::array<uint16_t, 10>{16, 0, 0, 0, 0, 12, 16, 0, 0, 0});
    out.Write(std::array<uint16_t, 2>{0xFFFF, 0});
    out.Write(Vec3{1, 2, 3});
    out.Write(std::array<uint32_t, 11>{1, 0, 0, 0, 0, 0, 0, 0, 1, 3, 0});
    // 0xFFFF stands for no texture coordinate, which fits the group's count of 0.
    out.Write(std::array<uint16_t, 6>{2, 1, 0, 0xFFFF, 0xFFFF, 0xFFFF});
    for (float x : {5.0f, 6.0f, 7.0f}) {
        out.Write(Vec3{x, 0, 0});
        out.Write(std::array<uint16_t, 2>{0, 5});
    }

    const ImportedModel model = ImportModel(out.Data()).value();
    EXPECT_EQ(model.bones.at(0).offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(model.bones[0].name, "");
    EXPECT_EQ(model.triangles.at(0).corners, (Corners{2, 1, 0}));
    EXPECT_EQ(model.vertices.at(2).position.x, 7);
    EXPECT_EQ(model.vertices[2].bone, 0);
    EXPECT_FALSE(model.has_normals);
}

TEST(Mdl7, KeepsSkinsBonesWeightsAndASecondTextureSet) {
    ModelBuilder builder;
    ImportedSkin mipped = {.kind = SkinKind::kArgb8888, .name = "hide", .width = 32, .height = 32, .has_mips = true};
    // 32 by 32 texels of four bytes, then three levels of a quarter the size each.
    mipped.data.resize(4096 + 1024 + 256 + 64, 7);
    mipped.colors = PlainSkinColors(0xFF0000, 0.5f);
    mipped.effect = "technique t {}";
    builder.AddSkin(mipped);
    builder.AddExternalSkin("wall.tga");
    builder.AddSkinReference(0);
    const int hand = builder.AddBone("hand", {5, 0, 0}, builder.AddBone("arm", {1, 0, 0}));
    for (float x : {1.0f, 2.0f, 3.0f}) builder.AddVertex({x, x * x, 0}, {0, 0, 1}, {x, 0}, {0, x});
    builder.AddTriangle({0, 1, 2}).AddWeight(2, hand, 0.25f).AddBoneFrame("wave", {{hand, {}, {0, 0, 9}}});

    const ImportedModel model = ImportModel(builder.Build()).value();
    ASSERT_EQ(model.skins.size(), 3u);
    EXPECT_EQ(model.skins[0].data, mipped.data);
    EXPECT_EQ(model.skins[0].name, "hide");
    EXPECT_EQ(model.skins[0].colors.value().ambient[3], 0.5f);
    EXPECT_EQ(model.skins[0].effect, mipped.effect);
    EXPECT_EQ(AsText(model.skins[1].data), "wall.tga");
    EXPECT_EQ(model.skins[2].kind, SkinKind::kReference);
    EXPECT_EQ(model.triangles.at(0).skin, 2u);
    EXPECT_EQ(model.vertices.at(2).tex_coords[1], (TexCoord{0, 3}));
    // The builder takes positions in model space, while the file's bones are relative to their
    // parents: 5 - 1 = 4.
    EXPECT_EQ(model.bones.at(1).offset, (Vec3{4, 0, 0}));
    EXPECT_EQ(model.weights.at(0).vertex, 2u);
    // Frame 0 is the rest pose, so the added frame is 1. Row 3 of the matrix holds the
    // translation.
    EXPECT_EQ(model.frames.at(1).transforms.at(1).matrix.m[3][2], 9);
}

TEST(Mdl7, RefusesIndicesThatPointNowhere) {
    const auto accepts = [](const std::function<void(ModelBuilder&)>& spoil) {
        ModelBuilder builder = ModelBuilder::Cube();
        // With this bone index 0 is valid and 1 is the first that is not.
        builder.AddBone("root", {});
        spoil(builder);
        return ImportModel(builder.Build()).has_value();
    };
    EXPECT_TRUE(accepts([](ModelBuilder&) {}));
    EXPECT_FALSE(accepts([](ModelBuilder& b) { b.AddSkinReference(2); }));
    EXPECT_FALSE(accepts([](ModelBuilder& b) { b.UseSkin(1).AddTriangle({0, 1, 2}); }));
    EXPECT_FALSE(accepts([](ModelBuilder& b) { b.UseBone(1).AddVertex({}, {}); }));
    // The cube has 24 vertices, so 24 is one past the last.
    EXPECT_FALSE(accepts([](ModelBuilder& b) { b.AddWeight(24, 0, 1); }));

    MDL7W out;
    out.AddBone(-1, {}, "root");
    WriteSeamedSquare(out, 0);
    const Bytes file = out.Finish();
    // The header, one bone with its name, the group's header and six pairs of coordinates. A
    // triangle starts with three 16-bit vertices, so its coordinates follow at byte 6.
    const size_t first_triangle = 48 + 36 + 44 + 6 * 8;
    EXPECT_TRUE(ImportModel(file));
    EXPECT_FALSE(ImportModel(Patched<uint16_t>(file, 48, 0))) << "a bone that is its own parent";
    EXPECT_FALSE(ImportModel(Patched<uint16_t>(file, 48, 1))) << "a parent that does not exist";
    EXPECT_FALSE(ImportModel(Patched<uint16_t>(file, first_triangle, 4))) << "a vertex";
    EXPECT_FALSE(ImportModel(Patched<uint16_t>(file, first_triangle + 6, 6))) << "texture coordinates";
    // Byte 40 of the header holds the size of a vertex record.
    EXPECT_FALSE(ImportModel(Patched<uint16_t>(file, 40, 8))) << "vertex records too small for a vertex";
}

TEST(Mdl7Writer, KeepsTheOrderOfSectionsAndTheSizeOfTexels) {
    MDL7W out;
    EXPECT_TRUE(out.AddBone(-1, {}, "root"));
    out.BeginGroup("empty");
    // Bones must come before the first group. The size of 128 below is the header, one bone and an
    // empty group, so the late bone left no trace.
    EXPECT_FALSE(out.AddBone(0, {}, "late"));
    out.EndGroup();
    EXPECT_EQ(ByteReader(out.Finish()).At(16).U32(), 128u);

    out.BeginGroup("next");
    out.BeginSkin(static_cast<uint8_t>(SkinKind::kIndexed) | kSkinHasMips, "");
    out.SetSkinInfo(8, 8);
    // The skin promises mip levels, so 64 texels alone are refused; the full chain from 8 by 8
    // down to 1 by 1 is 85.
    EXPECT_FALSE(out.WriteSkinTexels(Bytes(64)));
    EXPECT_TRUE(out.WriteSkinTexels(Bytes(64 + 16 + 4 + 1)));
    out.EndSkin();
    EXPECT_TRUE(out.AddVertex({}));
    // Within a group the order is skins, coordinates, triangles, vertices; after a vertex the
    // earlier kinds are refused.
    EXPECT_FALSE(out.AddTriangle({}));
    EXPECT_FALSE(out.BeginSkin(0, ""));
}

ModelBuilder GrowingCube() {
    ModelBuilder builder;
    builder.AddSkin(SkinImage::Solid(0xFF0000).Encode(false));
    builder.AddBox({-16, -8, 0}, {16, 8, 4}).AddFrame("grow1", [](Vec3 v) { return v * 2; });
    return builder;
}

TEST(ClassicMdl, EveryLayoutGivesTheSameModel) {
    for (const char* magic : {"IDPO", "MDL2", "MDL3", "MDL4", "MDL5", "MDL6", "IDP2"}) {
        SCOPED_TRACE(magic);
        const ImportedModel model = ImportModel(GrowingCube().BuildClassic(magic)).value();
        ASSERT_EQ(model.vertices.size(), 24u);
        EXPECT_EQ(model.triangles.at(11).corners, (Corners{20, 22, 23}));
        // The classic layouts store positions coarsely, hence the tolerance.
        EXPECT_LT(Vec_Distance(model.vertices[1].position, {16, 8, 4}), 0.2f);
        EXPECT_EQ(model.vertices[1].tex_coords[0], (TexCoord{1, 0}));
        EXPECT_EQ(model.frames.at(0).name, "stand");
        // The first frame is the rest pose, which already stands in model.vertices.
        EXPECT_TRUE(model.frames[0].vertices.empty());
        EXPECT_LT(Vec_Distance(model.frames.at(1).vertices.at(1).position, {32, 16, 8}), 0.2f);
        EXPECT_FALSE(model.has_normals);
    }
}

TEST(ClassicMdl, BackFacesTakeSeamVerticesFromTheRightHalfOfTheSkin) {
    // The header, the skin's type and 8 by 8 texels of two bytes. A coordinate record of 12 bytes
    // starts with its seam flag, and a triangle of 16 bytes with its front flag.
    const size_t tex_coords = 84 + 4 + 8 * 8 * 2;
    const size_t second_triangle = tex_coords + 24 * 12 + 16;
    // Puts vertex 0 on the seam and turns the second triangle into a back face.
    const Bytes file = Patched(Patched(GrowingCube().BuildClassic("IDPO"), tex_coords, 32), second_triangle, 0);
    const ImportedModel model = ImportModel(file).value();
    EXPECT_EQ(model.triangles[0].corners, (Corners{0, 1, 2}));
    // The front face keeps vertex 0. The back face gets a copy, numbered after the 24 source
    // vertices and moved right by half the skin.
    EXPECT_EQ(model.triangles[1].corners, (Corners{24, 2, 3}));
    EXPECT_EQ(model.vertices.at(24).tex_coords[0], (TexCoord{0.5f, 0}));
}

TEST(ClassicMdl, RefusesSkinsAndFramesOfAnotherLayout) {
    const Bytes narrow = GrowingCube().BuildClassic("MDL3");
    // Counted from the end: 24 vertices of four bytes and the frame's header of 28.
    const size_t last_frame = narrow.size() - 24 * 4 - 28;
    EXPECT_FALSE(ImportModel(Patched(narrow, 84, 1))) << "a group of skins";
    EXPECT_FALSE(ImportModel(Patched(narrow, last_frame, 2)));
    EXPECT_FALSE(ImportModel(Patched(narrow, 3, '8')));
}

TEST(Mdl, NoFileSurvivesBeingCut) {
    for (const Bytes& file : {GrowingCube().Build(), GrowingCube().BuildClassic("MDL5")}) {
        for (size_t size = 0; size < file.size(); ++size) ASSERT_FALSE(ImportModel(ByteSpan(file).first(size))) << size;
    }
}

TEST(NormalTable, HoldsTheVerticesOfATwiceSubdividedIcosahedron) {
    std::vector<Vec3> corners;
    for (float a : {-0.525731f, 0.525731f}) {
        for (float b : {-0.850651f, 0.850651f}) corners.insert(corners.end(), {{a, 0, b}, {0, b, a}, {b, a, 0}});
    }
    // Halving the edges twice puts a point at the mean of any four corners of one face.
    std::set<int> found;
    for (int choice = 0; choice < 12 * 12 * 12 * 12; ++choice) {
        const Vec3 four[] = {corners[choice % 12], corners[choice / 12 % 12], corners[choice / 144 % 12],
                             corners[choice / 1728]};
        bool one_face = true;
        for (int pair = 0; pair < 16; ++pair)
            one_face = one_face && Vec_Distance(four[pair / 4], four[pair % 4]) < 1.1f;
        if (!one_face) continue;
        const Vec3 point = Vec_NormalizeUnit(four[0] + four[1] + four[2] + four[3]);
        found.insert(Normal_Nearest(point));
        ASSERT_LT(Vec_Distance(point, *Normal_FromIndex(Normal_Nearest(point))), 1e-5f);
    }
    // Two halvings give 10 * 16 + 2 = 162 points. The set must reach that count, so no table entry
    // goes unused.
    EXPECT_EQ(found.size(), size_t{kNormalCount});
    EXPECT_EQ(Normal_FromIndex(0), (Vec3{-0.525731f, 0, 0.850651f}));
    EXPECT_EQ(Normal_FromIndex(161), (Vec3{-0.688191f, -0.587785f, -0.425325f}));
    EXPECT_EQ(Normal_Nearest({0, 0, 1}), 5);
    EXPECT_FALSE(Normal_FromIndex(162));
}

TEST(ModelBuilder, ShapesFaceOutwards) {
    ModelBuilder builder;
    builder.AddBox({-1, -2, -3}, {1, 2, 3}).AddSphere({}, 5, 8).AddCylinder({0, 0, -2}, 4, 3, 1);
    builder.AddFrame("turn", [](Vec3 v) { return Vec3{-v.y, v.x, v.z}; });
    const ImportedModel model = ImportModel(builder.Build()).value();
    for (const ImportedTriangle& triangle : model.triangles) {
        const ImportedVertex& a = model.vertices[triangle.corners[0]];
        const Vec3 front = Vec_Cross(model.vertices[triangle.corners[2]].position - a.position,
                                     model.vertices[triangle.corners[1]].position - a.position);
        // The origin lies inside all three shapes, so a front that points away from it points
        // outwards.
        ASSERT_GT(Vec_Dot(front, a.position), 0);
        ASSERT_GT(Vec_Dot(front, a.normal), 0);
    }
    // A frame's normals turn with its positions: {1, 0, 0} becomes {0, 1, 0}.
    EXPECT_LT(Vec_Distance(model.frames.at(1).vertices.at(0).normal, {0, 1, 0}), 1e-4f);
    EXPECT_EQ(ImportModel(ModelBuilder::Cube().ShareVertices().Build()).value().source_vertex_count, 8u);
}

}  // namespace
}  // namespace tesmar

// DirectX .x models, through the system's parser.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/text.h"
#include "support/model_builder.h"

namespace tesmar {
namespace {

using Corners = std::array<uint32_t, 3>;

// Puts the 16-byte signature for the text form with 32-bit floats in front, so callers write only
// the objects.
std::optional<ImportedModel> Import(const std::string& objects) {
    return ImportModel(AsBytes("xof 0303txt 0032\n" + objects));
}

// Five vertices, of which only vertex 1 at (1, 2, 3) lies off the x axis, so it alone shows a swap
// of axes. `faces` brings its own count, and `children` land inside the mesh's braces.
std::string Mesh(const std::string& name, const std::string& faces, const std::string& children = "") {
    return "Mesh " + name + " { 5; 0.0;0.0;0.0;, 1.0;2.0;3.0;, 2.0;0.0;0.0;, 3.0;0.0;0.0;, 4.0;0.0;0.0;;\n" + faces +
           children + "}\n";
}

// One face of three corners, the vertices 0, 1 and 2.
const std::string kTriangle = "1; 3;0,1,2;;\n";

/// Binds vertex 1 to a bone whose joint is at `x`.
std::string Weights(const std::string& bone, float weight, float x) {
    // The matrix leads from the mesh to the bone, so a joint at x is stored as a movement by -x:
    // for x = 3 its last row starts with -3.
    return Str_Format(
        "SkinWeights { \"%s\"; 1; 1; %f; 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, %f,0.0,0.0,1.0;; }\n",
        bone.c_str(), weight, -x);
}

/// An arm along x, with joints at 1 and 3.
const std::string kArm =
    "Frame Upper { Frame Lower {} }\n" + Mesh("Skin", kTriangle, Weights("Upper", 0.4f, 1) + Weights("lower", 0.6f, 3));

// One animation that refers to its bone by name. The name of the set may be empty.
std::string Set(const std::string& name, const std::string& bone, const std::string& keys) {
    return "AnimationSet " + name + " { Animation { {" + bone + "} " + keys + " } }\n";
}

// Face color with alpha 0.25, then power 8, then the specular and emissive colors.
const std::string kColors = "1.0;0.5;0.0;0.25;; 8.0; 0.1;0.2;0.3;; 0.0;0.0;0.0;;";

/// What the last import wrote about the file.
std::string ReadTrace() {
    // Each import writes to this one path, so the trace has to be read before the next import.
    std::stringstream trace;
    trace << std::ifstream("c:\\MSXFR.txt").rdbuf();
    return trace.str();
}

// The face 0,1,2,3,4 fans out into (0,1,2), (0,2,3) and (0,3,4). The second mesh adds one
// triangle, whose corners move up by the five vertices before it: 0,1,2 becomes 5,6,7. The
// material list assigns material 0 to the face, yet skin 1 is expected, the last of the list.
TEST(XFile, FansFacesSwapsAxesAndGivesAllTrianglesTheLastMaterial) {
    const std::string materials = "MeshMaterialList { 2; 1; 0; Material { " + kColors + " } Material { " + kColors +
                                  " TextureFilename { \"wall.bmp\"; } } }\n";
    // One coordinate pair for five vertices. The list is ignored as a whole, so even vertex 0
    // keeps the default and not (0.5, 0.5).
    const std::string too_few = "MeshTextureCoords { 1; 0.5;0.5;; }\n";
    const ImportedModel model =
        Import(Mesh("a", "1; 5;0,1,2,3,4;;\n", materials + too_few) + Mesh("b", kTriangle)).value();

    ASSERT_EQ(model.triangles.size(), 4u);
    EXPECT_EQ(model.triangles[2].corners, (Corners{0, 3, 4}));
    EXPECT_EQ(model.triangles[2].skin, 1u);
    EXPECT_EQ(model.triangles[3].corners, (Corners{5, 6, 7}));
    // (1, 2, 3) becomes (1, 3, 2) when y and z change places, and the unit of 40 makes that (40,
    // 120, 80).
    EXPECT_EQ(model.vertices.at(1).position * model.unit, (Vec3{40, 120, 80}));
    EXPECT_EQ(model.vertices[0].tex_coords[0], TexCoord{});
    EXPECT_FALSE(model.has_normals);
    EXPECT_EQ(AsText(model.skins.at(1).data), "wall.bmp");
    EXPECT_EQ(model.skins[1].name, "skin1");
    EXPECT_EQ(model.skins[0].colors.value().ambient[3], 0.25f);
    EXPECT_EQ(model.skins[0].colors->power, 8);
}

// The same cube goes through the text form and through the builder's own model format. Positions
// are scaled on the way and get a tolerance, while normals and texture coordinates must match
// exactly. The 24 vertices are four for each of the six sides.
TEST(XFile, ReadsWhatTheBuilderWrites) {
    const ImportedModel model = ImportModel(AsBytes(ModelBuilder::Cube().BuildXText())).value();
    const ImportedModel expected = ImportModel(ModelBuilder::Cube().Build()).value();
    ASSERT_EQ(model.vertices.size(), 24u);
    for (size_t i = 0; i < 24; ++i) {
        EXPECT_LT(Vec_Distance(model.vertices[i].position * model.unit, expected.vertices[i].position), 1e-3f);
        EXPECT_EQ(model.vertices[i].normal, expected.vertices[i].normal);
        EXPECT_EQ(model.vertices[i].tex_coords, expected.vertices[i].tex_coords);
    }
}

TEST(XFile, ReadsTheSkeletonTheBuilderWrites) {
    ModelBuilder arm;
    arm.AddExternalSkin("arm.bmp");
    const int shoulder = arm.AddBone("shoulder", {0, 0, 0});
    arm.AddBox({0, -2, -2}, {20, 2, 2});
    const int elbow = arm.AddBone("elbow", {20, 0, 10}, shoulder);
    arm.AddBox({20, -2, -2}, {40, 2, 2});
    const int hand = arm.AddBone("hand", {40, 0, 10}, elbow);
    arm.AddBoneFrame("bend", {{shoulder, {0, 30, 0}}, {elbow, {90, 0, 0}, {0, 0, 4}}});
    const ImportedModel model = ImportModel(AsBytes(arm.BuildXText())).value();
    const ImportedModel expected = ImportModel(arm.Build()).value();

    // Asserted before the loops, since they index the bones with the builder's numbers, which hold
    // only if the frames keep their order and the mesh comes last.
    ASSERT_EQ(model.bones.size(), 4u) << "the mesh is a bone after the frames";
    for (int bone : {shoulder, elbow, hand}) {
        EXPECT_EQ(model.bones[bone].name, expected.bones[bone].name);
        EXPECT_EQ(model.bones[bone].parent, expected.bones[bone].parent);
        EXPECT_LT(Vec_Distance(model.bones[bone].offset * model.unit, expected.bones[bone].offset), 1e-3f);
    }
    // Vertex 30 lies in the second box, which was added after the elbow and so hangs on it.
    EXPECT_EQ(model.vertices.at(30).bone, elbow);
    ASSERT_EQ(model.frames.size(), 1u);
    EXPECT_EQ(model.frames[0].name, "bend 0");
    const auto& transforms = model.frames[0].transforms;
    ASSERT_EQ(transforms.size(), 3u);
    // The builder's model has the pose at index 1, the import at index 0, since the animation set
    // brings only its own frames.
    for (const ImportedTransform& transform : transforms) {
        // The transform moves points of the file's unit, so a point of the engine's is scaled down and back up.
        const Mat4& wanted = expected.frames.at(1).transforms.at(transform.bone).matrix;
        // Three points that do not lie on one line are enough to tell two rigid movements apart.
        for (const Vec3 point : {Vec3{}, Vec3{40, 0, 0}, Vec3{20, 8, -3}}) {
            const Vec3 moved = Mat4_TransformPoint(point / model.unit, transform.matrix) * model.unit;
            EXPECT_LT(Vec_Distance(moved, Mat4_TransformPoint(point, wanted)), 1e-3f) << transform.bone;
        }
    }
}

/// A skinned mesh in the binary form, whose counts and tokens are easier to forge than in text.
Bytes BinaryArm() {
    enum Token : uint16_t { kName = 1, kString = 2, kIntegers = 6, kFloats = 7, kOpen = 10, kClose = 11, kEnd = 0x14 };
    ByteWriter out;
    // A list is its token, a 32-bit count and then the values. Names and strings have the same
    // layout, with characters as values.
    const auto list = [&](Token token, const auto& values) {
        out.U16(token);
        out.U32(values.size());
        out.Array(values);
    };
    out.FixedText("xof 0303bin 0032", 16);
    for (const char* name : {"Frame", "Bone"}) list(kName, std::string(name));
    out.U16(kOpen);
    list(kName, std::string("Mesh"));
    out.U16(kOpen);
    list(kIntegers, std::vector<uint32_t>{3});
    list(kFloats, std::vector<float>{0, 0, 0, 1, 2, 3, 4, 0, 0});
    // One face with three corners, 2, 1 and 0. The falling order shows below that the import keeps
    // the winding as it is written.
    list(kIntegers, std::vector<uint32_t>{1, 3, 2, 1, 0});
    list(kName, std::string("SkinWeights"));
    out.U16(kOpen);
    list(kString, std::string("Bone"));
    // A string needs a closing token after it, unlike the names and number lists here.
    out.U16(kEnd);
    // Two weights, for the vertices 0 and 1. The floats that follow are the two weights of 0.5 and
    // an identity matrix of 16.
    list(kIntegers, std::vector<uint32_t>{2, 0, 1});
    list(kFloats, std::vector<float>{0.5f, 0.5f, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // Closes the weights, the mesh and the frame, in that order.
    for (int i = 0; i < 3; ++i) out.U16(kClose);
    return out.Release();
}

TEST(XFile, ReadsBinaryFiles) {
    const ImportedModel model = ImportModel(BinaryArm()).value();
    EXPECT_EQ(model.vertices.at(1).position, (Vec3{1, 3, 2}));
    EXPECT_EQ(model.vertices[1].bone, 0);
    EXPECT_EQ(model.triangles.at(0).corners, (Corners{2, 1, 0}));
}

TEST(XFile, SamplesAnimationSetsIntoBoneFrames) {
    // Upper's joint is at 1, so this position key leaves the bone where it rests and the second
    // set only turns it.
    const std::string at_joint = "AnimationKey { 2; 1; 0; 3; 1.0,0.0,0.0;;; }";
    const std::string lift =
        "AnimationKey { 2; 3; 0; 3; 1.0,0.0,0.0;;, 100; 3; 1.0,8.0,0.0;;, 150; 3; 1.0,0.0,0.0;;; }";
    const std::string turn = "AnimationKey { 0; 2; 0; 4; 1.0,0.0,0.0,0.0;;, 10; 4; 0.707107,0.0,0.707107,0.0;;; }";
    const ImportedModel model = Import(kArm + Set("lift", "Upper", lift) + Set("", "Upper", turn + at_joint)).value();

    ASSERT_EQ(model.bones.size(), 3u);
    EXPECT_EQ(model.bones[1].parent, 0);
    // The frames carry no matrices, so the joints come from the skin weights: 3 - 1 = 2 from Upper
    // to Lower.
    EXPECT_EQ(model.bones[1].offset, (Vec3{2, 0, 0}));
    // Lower wins with 0.6 against 0.4. Its weights name it "lower", so bone names match without
    // regard to case.
    EXPECT_EQ(model.vertices[1].bone, 1) << "the heavier of the two";
    EXPECT_EQ(model.vertices[0].bone, -1);

    // The first set is sampled at 0, 50, 100 and 150, the second at 0 and 10.
    ASSERT_EQ(model.frames.size(), 4u + 2u);
    EXPECT_EQ(model.frames[1].name, "lift 1");
    ASSERT_EQ(model.frames[1].transforms.size(), 1u);
    // Time 50 is halfway to the key at 100, so y is 4 of 8. The joint's x of 1 is taken off, and y
    // becomes z in the engine's axes.
    EXPECT_EQ(Mat4_Row(model.frames[1].transforms[0].matrix, 3), (Vec3{0, 0, 4}));
    EXPECT_EQ(model.frames[5].name, "scene1 1");
    // The point is 2 away from the joint at 1. The quarter turn about the file's y axis brings it
    // to (1, 0, 2), which is (1, 2, 0) in the engine's axes. The set has no name and gets one from
    // its index, 1.
    EXPECT_LT(Vec_Distance(Mat4_TransformPoint({3, 0, 0}, model.frames[5].transforms.at(0).matrix), {1, 2, 0}), 1e-3f);

    const std::string trace = ReadTrace();
    EXPECT_TRUE(trace.starts_with("[TID_D3DRMFrame] 'Upper'\n\t[TID_D3DRMFrame] 'Lower'\n")) << trace;
}

TEST(XFile, ScalesThenRotatesThenMovesAndKeepsTheLastKeyOfATime) {
    // Key type 1 scales, 0 rotates and 2 moves. Both scale keys stand at time 0, and the later (2,
    // 1, 1) replaces (5, 5, 5), so there is still only one frame.
    const std::string keys =
        "AnimationKey { 1; 2; 0; 3; 5.0,5.0,5.0;;, 0; 3; 2.0,1.0,1.0;;; }"
        "AnimationKey { 0; 1; 0; 4; 0.707107,0.0,0.0,0.707107;;; }"
        "AnimationKey { 2; 1; 0; 3; 0.0,0.0,5.0;;; }";
    const ImportedModel model = Import("Frame Bone {}\n" + Mesh("m", kTriangle) + Set("s", "Bone", keys)).value();
    ASSERT_EQ(model.frames.size(), 1u);
    const Mat4& matrix = model.frames[0].transforms.at(0).matrix;
    // In the file's axes (1, 0, 0) becomes (2, 0, 0), then (0, -2, 0) under the stored inverse rotation, then (0, -2,
    // 5).
    EXPECT_LT(Vec_Distance(Mat4_TransformPoint({1, 0, 0}, matrix), {0, 5, -2}), 1e-4f);
}

TEST(XFile, TracesWhatItFinds) {
    const std::string identity = "1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;;";
    // Covers a nested mesh, a frame without a name, a material outside any mesh and an object type
    // that the import does not handle.
    ASSERT_TRUE(Import("Frame Upper { FrameTransformMatrix { " + identity + " } " + Mesh("Skin", kTriangle) + "}\n" +
                       "Frame {}\nMaterial Loose { " + kColors + " }\nBoolean { 1; }\n" +
                       Set("walk", "Upper", "AnimationKey { 2; 1; 0; 3; 1.0,0.0,0.0;;; }")));
    // Compared as a whole, so tabs and line order count. Bones are listed depth first: the mesh
    // inside Upper comes before the second frame, whose missing name is written as question marks.
    EXPECT_EQ(ReadTrace(),
              "[TID_D3DRMFrame] 'Upper'\n"
              "\t[TID_D3DRMFrameTransformMatrix] ''\n"
              "\t<loc matrix valid>\n"
              "\t[TID_D3DRMMesh] 'Skin'\n"
              "\tvertices: 5\n"
              "\tfaces: 1\n"
              "\t<typ = mesh>\n"
              "[TID_D3DRMFrame] ''\n"
              "[TID_D3DRMMaterial] 'Loose'\n"
              "<default>::TID_D3DRMBoolean\n"
              "[TID_D3DRMAnimationSet] 'walk'\n"
              "\tframe to animate: 'Upper'\n"
              "\tanimation keys: typ:'2' num:'1'\n"
              "\ncreate_bones_hierarchy\n"
              "\tbone name: Upper\n"
              "\tbone name: Skin\n"
              "\tbone name: ?????\n"
              "\ncreate_bones_hierarchy done\n");
}

TEST(XFile, TakesTheNearerMatrixKeyAndHundredsOfThem) {
    std::string keys = "AnimationKey { 4; 301;\n";
    for (int i = 0; i <= 300; ++i) {
        // Key i moves by i along x. The times are 0, then 4 to 303, so only the first gap is wider
        // than 1. The last key ends with a semicolon instead of a comma, which closes the array.
        keys += Str_Format("%d; 16; 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, %d.0,0.0,0.0,1.0;;%c\n",
                           i == 0 ? 0 : i + 3, i + 1, i == 300 ? ';' : ',');
    }
    const ImportedModel model = Import(kArm + Set("run", "Upper", keys + "}")).value();
    ASSERT_EQ(model.frames.size(), 304u);
    // Time 2 is equally far from the keys at 0 and 4 and takes the earlier one, while time 3 takes
    // the key at 4. Matrices are not blended. Unlike a position key, a matrix key is used without
    // taking off the joint at 1.
    EXPECT_EQ(model.frames[2].transforms.at(0).matrix.m[3][0], 0);
    EXPECT_EQ(model.frames[3].transforms.at(0).matrix.m[3][0], 1);
    EXPECT_EQ(model.frames[303].transforms.at(0).matrix.m[3][0], 300);
}

TEST(XFile, AMeshMayBeNamedLikeItsFrame) {
    const std::string keys = "AnimationKey { 2; 1; 0; 3; 1.0,0.0,0.0;;; }";
    const ImportedModel model = Import("Frame Box { " + Mesh("Box", kTriangle) + "}\n" + Set("s", "Box", keys)).value();
    // The mesh still becomes a bone of its own below the frame, and the set finds a bone although
    // two share the name.
    EXPECT_EQ(model.bones.at(1).parent, 0);
    EXPECT_EQ(model.frames.size(), 1u);
}

TEST(XFile, DropsFaultyObjectsAndKeepsTheRest) {
    // The second template reuses the id of the skin weights but holds just two integers, so the
    // object passes for weights without a bone name, a weight list or a matrix.
    const std::string forged_weights =
        "template SkinWeights { <6F0D123B-BAD2-4167-A0D0-80224F25FABB> DWORD a; DWORD b; }\n"
        "template Forged { <6F0D123B-BAD2-4167-A0D0-80224F25FABB> DWORD a; DWORD b; }\n" +
        Mesh("bad", kTriangle, "Forged { 16; 0; }");
    // In turn: a face with two corners, a corner 5 where the last vertex is 4, the forged weights,
    // a key of type 3, a rotation with three values instead of four, and key times of 1 and
    // 99999999.
    for (const std::string& faulty :
         {Mesh("bad", "1; 2;0,1;;\n"), Mesh("bad", "1; 3;0,1,5;;\n"), forged_weights,
          "Frame F {}" + Set("s", "F", "AnimationKey { 3; 1; 0; 3; 1.0,0.0,0.0;;; }"),
          "Frame F {}" + Set("s", "F", "AnimationKey { 0; 1; 0; 3; 1.0,0.0,0.0;;; }"),
          "Frame F {}" + Set("s", "F", "AnimationKey { 2; 2; 1; 3; 1.0,0.0,0.0;;, 99999999; 3; 1.0,0.0,0.0;;; }")}) {
        SCOPED_TRACE(faulty);
        const ImportedModel model = Import(faulty + Mesh("good", kTriangle)).value();
        // Five vertices are those of the good mesh alone, so a faulty mesh goes as a whole. A
        // faulty animation leaves no frames.
        EXPECT_EQ(model.vertices.size(), 5u);
        EXPECT_TRUE(model.frames.empty());
    }
    // A file that parses but holds no mesh is no model.
    EXPECT_FALSE(Import("Frame Empty {}"));
}

TEST(XFile, SurvivesForgedBytes) {
    const std::string keys = "AnimationKey { 0; 2; 0; 4; 1.0,0.0,0.0,0.0;;, 10; 4; 0.707107,0.0,0.707107,0.0;;; }";
    const std::string materials = "MeshMaterialList { 2; 1; 1; Material { " + kColors + " } Material { " + kColors +
                                  " TextureFilename { \"wall.bmp\"; } } }\n";
    const std::string text =
        "xof 0303txt 0032\n" + kArm + Mesh("b", "1; 5;0,1,2,3,4;;\n", materials) + Set("turn", "Upper", keys);
    uint32_t seed = 1;
    // A fixed seed repeats the same forgeries on each run. The lowest 8 bits are dropped because
    // they repeat soonest in such a generator.
    const auto random = [&] { return (seed = seed * 1664525 + 1013904223) >> 8; };
    for (const Bytes& file : {Bytes(text.begin(), text.end()), BinaryArm()}) {
        ASSERT_TRUE(ImportModel(file));
        for (int run = 0; run < 300; ++run) {
            Bytes forged = file;
            // Starts at 0, 1 or 2 and runs to 3, so one to three bytes change. The 16 bytes of the
            // signature stay intact, or most files would be refused at once.
            for (uint32_t change = random() % 3; change < 3; ++change) {
                const uint8_t values[] = {0, 0xFF, ';', ',', '{', '}', '"', '9', uint8_t(random())};
                forged[16 + random() % (forged.size() - 16)] = values[random() % std::size(values)];
            }
            // Whatever the parser makes of it, the import returns, and what it accepts points only at what it has.
            const std::optional<ImportedModel> model = ImportModel(forged);
            if (!model) continue;
            for (const ImportedTriangle& triangle : model->triangles) {
                ASSERT_LT(std::ranges::max(triangle.corners), model->vertices.size());
                // Skin 0 is allowed even when the model has no skins.
                ASSERT_TRUE(triangle.skin == 0 || triangle.skin < model->skins.size());
            }
            // The comparison is signed because a vertex without a bone has -1.
            for (const ImportedVertex& vertex : model->vertices) ASSERT_LT(vertex.bone, std::ssize(model->bones));
            for (const ImportedFrame& frame : model->frames) {
                for (const ImportedTransform& transform : frame.transforms)
                    ASSERT_LT(transform.bone, model->bones.size());
            }
        }
    }
}

TEST(XFile, NoMeshSurvivesBeingCut) {
    const std::string file = "xof 0303txt 0032\n" + Mesh("m", kTriangle, Weights("m", 1, 0));
    // The longest piece tried still lacks the mesh's closing brace.
    for (size_t size = 0; size < file.size() - 2; ++size) ASSERT_FALSE(ImportModel(AsBytes(file).first(size))) << size;
}

}  // namespace
}  // namespace tesmar

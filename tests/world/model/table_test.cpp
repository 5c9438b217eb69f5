// The model table, sprites, and what the import makes of skins and frames.
#include "model_test.h"
#include "world/entity/entity.h"
#include "world/model/bones.h"
#include "world/model/skins.h"

namespace tesmar {
namespace {

using ModelTable = ModelTest;
using ModelImport = ModelTest;

TEST_F(ModelTable, FindsAModelWhateverItsCaseAndFolderAndRetriesAMissingOne) {
    EXPECT_EQ(Model_Load("tree.mdl", 0), nullptr);
    AddFile("tree.mdl", ModelBuilder::Cube().Build());
    const ModelRecord* tree = Model_Load("Tree.mdl", 0);
    ASSERT_TRUE(Model_Mesh(tree));
    EXPECT_STREQ(tree->file_name, "TREE.MDL");
    EXPECT_EQ(Model_Load("woods\\TREE.MDL", 0), tree);
    EXPECT_EQ(tree->lod_links[2], tree);
    EXPECT_EQ(Model_Load("*skycube+6", 0), nullptr);
}

TEST_F(ModelTable, ReportsOnlyTheFirstFourMissingFilesAndRefusesLongNames) {
    for (int i = 0; i < 6; ++i) {
        Model_Load("gone.mdl", kLoadReportMissing);
        EXPECT_EQ(TakeErrors(), i < 4 ? "GONE.MDL: Can't open file" : "");
    }
    EXPECT_EQ(Model_FindOrAdd(std::string(32, 'a')), nullptr);
    EXPECT_TRUE(TakeErrors().ends_with("Bad file name"));
}

TEST_F(ModelTable, AFullTableStillFindsWhatItHas) {
    const ModelRecord* first = Model_FindOrAdd("first");
    while (Model_Count() < 1024 + 4 * 100) Model_Add("filler");
    EXPECT_EQ(Model_FindOrAdd("first"), first);
    EXPECT_EQ(Model_FindOrAdd("another"), nullptr);
    EXPECT_EQ(TakeErrors(), "Too many chunks or entity types");
}

TEST_F(ModelTable, FillsGapsAmongDetailVariantsFromTheFinerSide) {
    for (const char* name : {"a_0.mdl", "a_3.mdl", "b_0.mdl", "b_2.mdl", "c_0.mdl"})
        AddFile(name, ModelBuilder::Cube().Build());
    const auto links = [](const char* name) {
        std::string names;
        for (const ModelRecord* link : Model_Load(name, 0)->lod_links) names += link ? link->file_name[2] : '-';
        return names;
    };
    EXPECT_EQ(links("a_0.mdl"), "003");
    EXPECT_EQ(links("b_0.mdl"), "02-");
    EXPECT_EQ(links("c_0.mdl"), "---");
}

class BeforeTheFirstLevel : public ModelTest {
    void SetUp() override { Open(); }
};

TEST_F(BeforeTheFirstLevel, ModelsOutliveLevelsEvenIfTheirDataComesLater) {
    ModelBuilder skinned = ModelBuilder::Cube(0, 7);
    skinned.AddExternalSkin("skin.tga");
    AddFile("skin.tga", TgaOfColumns(8, 8));
    AddFile("gun.mdl", ModelBuilder::Cube().Build());
    const ModelRecord* gun = Model_Load("gun.mdl", 0);
    EXPECT_EQ(Model_Load("late.mdl", 0), nullptr);

    ASSERT_TRUE(Level_Load(""));
    const int count = Model_Count();
    AddFile("late.mdl", skinned.Build());
    const ModelRecord* late = Model_Load("late.mdl", 0);
    Ent_SetSkin(Create("gun.mdl"), late->mesh->skins[1], 3);
    Create("level.mdl", ModelBuilder::Cube().Build());

    ASSERT_TRUE(Level_Load(""));
    EXPECT_EQ(Model_Count(), count);
    EXPECT_EQ(Model_Load("gun.mdl", 0), gun);
    EXPECT_VEC(Mesh_BaseVertices(*late->mesh)[0].position, 7, -7, 7);
    EXPECT_EQ(gun->mesh->skins[3]->width, 8);
    EXPECT_TRUE(Model_FindOrAdd("level.mdl")->flags & kModelNotLoaded);
}

TEST_F(ModelTable, ReloadingGivesEveryUserTheNewSkeleton) {
    ModelBuilder builder = ModelBuilder::Cube();
    builder.AddBone("first", {});
    Bytes small = builder.Build();
    builder.AddBone("second", {1, 2, 3});
    const Bytes large = builder.Build();
    small.resize(large.size());
    Res_AddBuffer("grow.mdl", small.data(), small.size());
    ENTITY& one = Create("grow.mdl");
    ENTITY& other = Create("grow.mdl");

    std::ranges::copy(large, small.begin());
    EXPECT_EQ(Model_Reload(one), other.model);
    ASSERT_EQ(Ent_GetBones(other).size(), 2u);
    EXPECT_VEC(Ent_GetBones(other)[1].pivot, 1, 2, 3);
}

TEST_F(ModelTable, CutsASpriteIntoFrames) {
    const ModelRecord& fire = *Create("fire+4.tga", TgaOfColumns(256, 10)).model;
    ASSERT_EQ(Model_SpriteFrames(&fire).size(), 4u);
    const BMAP& third = *fire.sprite->frames[2];
    EXPECT_EQ(third.width, 64);
    ASSERT_EQ(third.format, 4);
    EXPECT_EQ(third.pixels[(64 + 5) * 4], 128 + 5);
    EXPECT_TRUE(fire.flags & kModelTranslucent);
    EXPECT_VEC(fire.box.max, 32, 32, 5);
}

TEST_F(ModelImport, BadFilesRaiseTheirErrorAndLeaveARecordOfNoKind) {
    Bytes cut = ModelBuilder::Cube().Build();
    cut.pop_back();
    ModelBuilder huge = ModelBuilder::Cube();
    for (int i = 0; i < 65536 - 12; ++i) huge.AddTriangle({0, 1, 2});
    ModelBuilder garbled = ModelBuilder::Cube();
    garbled.AddImageFileSkin(Bytes(100, 1));

    const std::tuple<std::string, Bytes, std::string> cases[] = {
        {"CUT.MDL", cut, "Bad MDL format"},
        {"HUGE.MDL", huge.Build(), "Bad Mesh size (> 64K faces)"},
        {"GARBLED.MDL", garbled.Build(), "Bad MDL format"},
        {"CUBE.HMP", cut, "Bad HMP format"},
        {"ODD+4.TGA", TgaOfColumns(250, 1), "Bad size"},
        {"NOISE.PCX", cut, "Bad file format"},
    };
    for (const auto& [name, bytes, message] : cases) {
        AddFile(name, bytes);
        const ModelRecord* model = Model_Load(name, 0);
        EXPECT_EQ(TakeErrors(), name + ": " + message);
        EXPECT_EQ(model->flags & (kModelHasMesh | kModelSprite), 0u) << name;
    }
}

TEST_F(ModelImport, LoadsEveryKindOfSkin) {
    AddFile("wall.tga", TgaOfColumns(16, 16));
    ModelBuilder builder = ModelBuilder::Cube(0x123456);
    builder.AddExternalSkin("wall.tga");
    builder.AddImageFileSkin(TgaOfColumns(4, 2));
    builder.AddExternalSkin("self.mdl");
    builder.Skin(builder.AddSkinReference(0)).colors = PlainSkinColors(0xFFFFFF, 0.5f);
    builder.AddTriangle({0, 1, 2});

    const ModelRecord& model = *Create("self.mdl", builder.Build()).model;
    const MeshData& mesh = *model.mesh;
    ASSERT_EQ(mesh.skins.size(), 5u);
    EXPECT_EQ(Bytes(mesh.skins[0]->pixels, mesh.skins[0]->pixels + 3), (Bytes{0x56, 0x34, 0x12}));
    EXPECT_EQ(mesh.skins[1], Model_Load("wall.tga", 0)->sprite->frames[0]);
    EXPECT_EQ(mesh.skins[2]->width, 4);
    EXPECT_TRUE(mesh.skins[2]->flags & kBmapFileImage);
    EXPECT_EQ(mesh.skins[3], nullptr);
    EXPECT_EQ(mesh.skins[4], mesh.skins[0]);
    EXPECT_EQ(mesh.highest_skin, 4);
    EXPECT_EQ(mesh.layer_skin_count, 3);
    EXPECT_EQ(model.flags & (kModelTranslucent | kModelOpaque), kModelTranslucent | kModelOpaque);
}

TEST_F(ModelImport, FitsTextureCoordinatesToTheFirstSkinAndWarnsOfOthersThatDiffer) {
    ModelBuilder builder;
    builder.AddSkin(SkinImage::Solid(0, 100, 60));
    builder.AddSkin(SkinImage::Solid(0, 128, 60));
    builder.AddBox({}, {1, 1, 1});
    const FrameVertex corner = Mesh_BaseVertices(*Create("odd.mdl", builder.Build()).model->mesh)[2];
    EXPECT_EQ(TakeErrors(), "ODD.MDL: Bad texture size");
    EXPECT_VEC((Vec3{corner.u, corner.v, corner.u2}) * 128, 100, 120, 100);
}

TEST_F(ModelImport, CopiesFollowTheirSourceThroughFramesAndComputedNormals) {
    ModelBuilder builder;
    builder.AddBox({-16, -16, -16}, {16, 16, 16}).ShareVertices();
    for (const char* name : {"walk1", "WALK9", "walk10"}) builder.AddFrame(name, [](Vec3 v) { return v * 2; });
    const ModelRecord& model = *Create("old.mdl", builder.BuildClassic("MDL5")).model;
    const MeshData& mesh = *model.mesh;

    EXPECT_EQ(model.frame_count, 4);
    EXPECT_EQ(mesh.frames[1].animation_start, mesh.frames[2].animation_start);
    EXPECT_NE(mesh.frames[2].animation_start, mesh.frames[3].animation_start);
    EXPECT_VEC(mesh.frames[1].box.min, -32, -32, -32);
    ASSERT_EQ(mesh.source_vertex_count, 8);
    ASSERT_GT(mesh.vertex_count, 8);
    for (const FrameVertex& vertex : mesh.frames[1].vertices) {
        EXPECT_NEAR(std::abs(vertex.position.x), 32, 0.01f);
        EXPECT_GT(Vec_Dot(vertex.normal, Vec_NormalizeUnit(vertex.position)), 0.9f);
    }
    for (const MeshTriangle& triangle : mesh.position_triangles) EXPECT_LT(std::ranges::max(triangle), 8);
}

TEST_F(ModelImport, ScalesDirectXModelsAndFindsTheirTextures) {
    AddFile("wall.tga", TgaOfColumns(16, 16));
    ModelBuilder builder;
    builder.AddExternalSkin("wall.tga");
    const std::string text = builder.AddBox({0, 0, 0}, {40, 80, 120}).BuildXText();
    ENTITY& box = Create("box.x", Bytes(text.begin(), text.end()));
    EXPECT_VEC(box.model->box.max, 40, 80, 120);
    EXPECT_EQ(Ent_GetSkin(box, 0)->width, 16);
}

TEST_F(ModelTable, SkinSlotsGrowAndLetGoOfARemovedBitmap) {
    ENTITY& cube = Create("cube.mdl", ModelBuilder::Cube().Build());
    BMAP* const paint = Bmap_CreateBlank(4, 4, 4);
    EXPECT_EQ(Ent_SetSkin(cube, paint, 4), paint);
    EXPECT_EQ(cube.model->mesh->skin_materials.size(), 5u);
    EXPECT_NE(Ent_GetSkin(cube, 0), nullptr);
    EXPECT_EQ(Ent_GetSkin(cube, 3), nullptr);
    EXPECT_FALSE(paint->flags & kBmapSubsetSkin);
    Ent_SetSkin(cube, paint, 0);
    EXPECT_TRUE(paint->flags & kBmapSubsetSkin);

    MATERIAL* const material = Mtl_Create();
    EXPECT_EQ(Skin_SetMaterial(cube, material, 1), material);
    EXPECT_EQ(Skin_SetMaterial(cube, nullptr, 1), material);
    Bmap_Remove(paint);
    Mtl_Remove(material);
    EXPECT_EQ(Ent_GetSkin(cube, 4), nullptr);
    EXPECT_EQ(Skin_SetMaterial(cube, nullptr, 1), nullptr);
}

}  // namespace
}  // namespace tesmar

// Frames, bones, vertex edits and clones, without a device.
#include "core/memory/heap.h"
#include "gfx/mesh/mesh_vertex.h"
#include "model_test.h"
#include "world/entity/entity.h"
#include "world/model/bones.h"
#include "world/model/clones.h"
#include "world/model/entity_space.h"
#include "world/model/level_mesh.h"
#include "world/model/mesh_buffers.h"
#include "world/model/skins.h"
#include "world/model/vertex_access.h"

namespace tesmar {
namespace {

using Frames = ModelTest;
using Vertices = ModelTest;
using Clones = ModelTest;

/// Vertex 0 is at height 16, 26 and 36 in the three frames.
Bytes Riser() {
    ModelBuilder builder = ModelBuilder::Cube();
    for (float lift : {10, 20}) builder.AddFrame("rise", [=](Vec3 v) { return v + Vec3{0, 0, lift}; });
    return builder.Build();
}

TEST_F(Frames, BlendTowardsTheNextAndWrapAtTheEnd) {
    ENTITY& riser = Create("riser.mdl", Riser());
    const float cases[][3] = {{2.5, 0, 31}, {3.25, 0, 31}, {1.5, 3, 26}, {99, 0, 36}, {-5, 0, 16}, {2.5, 99, 21}};
    for (const auto& [frame, next, height] : cases) {
        riser.frame = Var_FromFloat(frame);
        riser.next_frame = Var_FromFloat(next);
        EXPECT_EQ(Posed(riser, 0).z, height) << frame << " to " << next;
        EXPECT_EQ(Vec_ForVertex(riser, 0).value().z, height);
        EXPECT_EQ(Mesh_LockBuffers(*riser.model, &riser).vertices[0].position.y, height);
        Mesh_UnlockBuffers(*riser.model);
    }
}

TEST_F(Frames, CycleByThemselvesInEitherDirection) {
    ENTITY& riser = Create("riser.mdl", Riser());
    riser.eflags |= EntState::kAutoAnimate;
    riser.phase = 0;
    Ent_AutoFrame(riser, 0.5625);
    EXPECT_NEAR(Var_ToFloat(riser.frame), 2.5, 0.01);
    ev::tex_cycles = -ev::tex_cycles;
    Ent_AutoFrame(riser, 0.125);
    EXPECT_NEAR(Var_ToFloat(riser.frame), 3, 0.01);
}

/// An arm along x with joints at 0, 10 and 20. Vertex i lies 10 beyond joint i; vertex 3 is pulled by all three bones.
class Bones : public ModelTest {
protected:
    enum { kShoulder, kElbow, kWrist };

    ENTITY& Arm() {
        ModelBuilder builder;
        for (int bone = 0; bone < 3; ++bone) {
            builder.AddBone(std::array{"shoulder", "elbow", "wrist"}[bone], {10.0f * bone, 0, 0}, bone - 1);
            builder.AddVertex({10.0f * bone + 10, 0, 0}, {1, 0, 0});
        }
        const uint32_t shared = builder.AddVertex({20, 0, 0}, {1, 0, 0});
        builder.AddTriangle({0, 1, 2});
        builder.AddWeight(shared, kShoulder, 0.2f).AddWeight(shared, kElbow, 0.1f).AddWeight(shared, kWrist, 0.6f);
        for (float lift : {8, 16}) builder.AddBoneFrame("lift", {{kElbow, {}, {0, 0, lift}}});
        return Create("arm.mdl", builder.Build());
    }
};

TEST_F(Bones, EachChangeMovesTheBoneAndItsChildrenOfOneEntity) {
    const std::tuple<BoneChange, Vec3, Vec3> cases[] = {
        {BoneChange::kRotate, {90, 0, 0}, {10, 20, 0}},      {BoneChange::kRotate, {0, 90, 0}, {10, 0, 20}},
        {BoneChange::kRotateParent, {90, 0, 0}, {0, 30, 0}}, {BoneChange::kScale, {2, 1, 1}, {50, 0, 0}},
        {BoneChange::kMove, {1, 2, 3}, {31, 2, 3}},
    };
    ENTITY& arm = Arm();
    ENTITY& other = Create("arm.mdl");
    for (const auto& [change, amount, hand] : cases) {
        ASSERT_TRUE(Bone_Transform(arm, Bone_Find(arm, "ELBOW"), amount, change));
        EXPECT_VEC(Posed(arm, kWrist), hand);
        EXPECT_VEC(Posed(arm, kShoulder), 10, 0, 0);
        EXPECT_VEC(Posed(other, kWrist), 30, 0, 0);
        Bone_Transform(arm, kShoulder, {}, BoneChange::kResetBranch);
        EXPECT_VEC(Posed(arm, kWrist), 30, 0, 0);
    }
    for (int number : {0, 4, 4000, INT_MIN})
        EXPECT_FALSE(Bone_Transform(arm, Bone_Find(arm, number), {}, BoneChange::kReset));
}

TEST_F(Bones, AVertexKeepsItsHeaviestWeights) {
    ENTITY& arm = Arm();
    Bone_Transform(arm, kWrist, {0, 0, 100}, BoneChange::kMove);
    EXPECT_VEC(Posed(arm, 3), 20, 0, 75);
    ev::max_bones = kVarOne;
    EXPECT_VEC(Posed(arm, 3), 20, 0, 100);
}

TEST_F(Bones, FramesAreBlendedKeptAndAccumulated) {
    ENTITY& arm = Arm();
    ASSERT_EQ(arm.model->frame_count, 2);
    const MeshFrame& low = *Model_FrameEntry(*arm.model, 0);
    const MeshFrame& high = *Model_FrameEntry(*arm.model, 1);
    const auto height_after = [&](const MeshFrame* b, float keep, bool accumulate) {
        Bones_Interpolate(arm, low, b, 0.25f, keep, accumulate);
        return Posed(arm, kWrist).z;
    };
    EXPECT_FLOAT_EQ(height_after(&high, 0, false), 10);
    EXPECT_FLOAT_EQ(height_after(&high, 0, true), 20);
    EXPECT_FLOAT_EQ(height_after(&high, 0.5f, false), 15);
    EXPECT_FLOAT_EQ(height_after(nullptr, 0.5f, false), 11.5f);
}

TEST_F(Bones, OnlyTheFirstPoseIsShown) {
    ENTITY& arm = Arm();
    arm.pose = Var_FromInt(3);
    Bone_Transform(arm, kShoulder, {0, 0, 8}, BoneChange::kMove);
    Bones_BlendPose(arm, 0, 1, 1);
    EXPECT_VEC(Vec_ForBone(arm, kElbow).value(), 10, 0, 0);
    Bones_BlendPose(arm, 0, 2, 0.5f);
    EXPECT_VEC(Vec_ForBone(arm, kElbow).value(), 10, 0, 4);
}

TEST_F(Vertices, AnEditReachesCopiesFramesAndBoxes) {
    ENTITY& cube = Create("cube.mdl", ModelBuilder::Cube().ShareVertices().Build());
    VertexInfo info = {};
    ASSERT_TRUE(Ent_GetVertex(cube, info, 0));
    EXPECT_VEC(Vec_VarToFloat(info.position), 16, -16, 16);
    info.vertex->position.y = 50;
    ASSERT_TRUE(Ent_SetVertex(cube, info, 0));
    Mesh_SetVertexPosition(cube, *Ent_SourceVertex(cube, 1), {70, 0, 0});
    EXPECT_FALSE(Ent_GetVertex(cube, info, cube.model->mesh->vertex_count));
    Mesh_Commit(cube);

    const std::span<const FrameVertex> vertices = Mesh_PosedVertices(*cube.model, &cube);
    ASSERT_GE(vertices[0].next_copy, 8);
    EXPECT_EQ(vertices[vertices[0].next_copy].position.z, 50);
    EXPECT_VEC(Ent_GetBounds(cube).max, 70, 16, 50);
    EXPECT_EQ(cube.bounds.max.z, 70);
}

TEST_F(Vertices, WhatAScriptWritesIntoTheBuffersIsTakenOverAndChecked) {
    ENTITY& cube = Create("cube.mdl", ModelBuilder::Cube().Build());
    const LockedMesh buffers = Ent_LockForScript(cube, 0, 0);
    for (MeshVertex& vertex : buffers.vertices) vertex.position.y /= 2;
    buffers.triangles[0] = {5, 6, 999};
    Mesh_LockBuffers(*cube.model, &cube);
    Mesh_UnlockBuffers(*cube.model);
    Mesh_Commit(cube);
    EXPECT_VEC(cube.model->box.max, 16, 16, 8);
    EXPECT_EQ(cube.model->mesh->position_triangles[0], (MeshTriangle{5, 6, 0}));
}

TEST_F(Vertices, LevelMeshesAreSmoothOnlyWhereASubsetAsks) {
    // A floor and a wall, which meet at vertices 0 and 3.
    const FrameVertex vertices[] = {{{0, 0, 0}}, {{0, 9, 0}}, {{9, 0, 0}}, {{0, 0, 0}}, {{0, 0, 9}}, {{0, 9, 0}}};
    const MeshTriangle triangles[] = {{0, 1, 2}, {3, 4, 5}};
    const uint32_t subsets[] = {0, 0};
    const auto normal = [&](uint32_t flags) {
        const LevelSubset subset = {.flags = flags};
        return Mesh_BaseVertices(*Model_AddLevelMesh("room.wmb", {vertices, triangles, subsets, {&subset, 1}})->mesh)[0]
            .normal;
    };
    EXPECT_VEC(normal(0), 0, 0, 1);
    EXPECT_VEC(normal(kSubsetSmooth), 0.707f, 0, 0.707f);
}

TEST_F(Clones, SkinsAreSetApartFirstAndVerticesThen) {
    AddFile("riser.mdl", Riser());
    for (int preload_mode : {0, 8}) {
        ASSERT_TRUE(Level_Load(""));
        ev::preload_mode = Var_FromInt(preload_mode);
        ENTITY& original = Create("riser.mdl");
        ENTITY& copy = Create("riser.mdl");
        ASSERT_TRUE(Ent_CloneModel(copy));
        EXPECT_EQ(copy.model->lod_links[0], copy.model);
        Ent_SetSkin(copy, nullptr, 0);
        EXPECT_NE(Ent_GetSkin(original, 0), nullptr);
        Mesh_SetVertexPosition(copy, *Ent_SourceVertex(copy, 0), {1, 1, 1});
        EXPECT_VEC(Posed(original, 0), 1, 1, 1);

        ASSERT_TRUE(Ent_CloneMesh(copy));
        Mesh_SetVertexPosition(copy, *Ent_SourceVertex(copy, 0), {2, 2, 2});
        EXPECT_VEC(Posed(original, 0), 1, 1, 1);
        EXPECT_VEC(Posed(copy, 0), 2, 2, 2);
        EXPECT_EQ(Model_Load("riser.mdl", 0), original.model);
    }
}

TEST_F(Clones, EndWithTheirEntityHoweverOftenItWasCloned) {
    Create("riser.mdl", Riser());
    const size_t blocks = Mem_BlockCount();
    ENTITY& copy = Create("riser.mdl");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Ent_CloneMesh(copy));
    Mesh_LockBuffers(*copy.model, &copy);
    EXPECT_GT(Mem_BlockCount(), blocks);
    Ent_Remove(copy);
    EXPECT_EQ(Mem_BlockCount(), blocks);
    EXPECT_FALSE(Ent_CloneModel(Create("sprite.tga", TgaOfColumns(2, 2))));
}

}  // namespace
}  // namespace tesmar

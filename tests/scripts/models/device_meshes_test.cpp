// What the D3DX meshes of models hold, as a plugin sees them.
#include <d3dx9mesh.h>
#include <gtest/gtest.h>

#include "gfx/mesh/mesh_vertex.h"
#include "scripts/harness/fixtures.h"
#include "scripts/harness/hosted_engine.h"

namespace tesmar {
namespace {

/// Opening the device is slow, so the checks share one engine.
class DeviceMeshes : public testing::Test {
protected:
    // The files come first because the engine opens main.wdl from this folder. The three frames
    // let main load its level before a check creates entities. If an assertion fails here, gtest
    // skips the test body.
    void SetUp() override {
        for (const char* name : {"cube.mdl", "walker.mdl", "arm.mdl", "slope.hmp"}) {
            engine_.folder.Write(name, Fixture_Build(name).value());
        }
        engine_.folder.Write("main.wdl", "var terrain_lod = 3; function main() { level_load(\"\"); }");
        ASSERT_TRUE(engine_.Open("main.wdl", "-DIAG -EQ -E0 -NWND -NS -NJ -WND"));
        ASSERT_TRUE(engine_.Frames(3));
    }

    static ::ENTITY* Create(const char* file) { return EXPORTED(ent_create)(file, nullptr, nullptr); }

    // The pointer is only lent: asking for a mesh adds no reference, as the counts in
    // CheckReplacement show, so callers do not release it.
    static ID3DXMesh* MeshOf(::ENTITY* entity, int part = 0, int lod = 0) {
        return static_cast<ID3DXMesh*>(EXPORTED(ent_getmesh)(entity, Var_FromInt(part), Var_FromInt(lod)));
    }

    /// In engine axes.
    static Vec3 Position(ID3DXMesh* mesh, int vertex) {
        void* data = nullptr;
        // NAN equals nothing and is near nothing, so a missing mesh or a failed lock fails
        // whichever comparison uses the result.
        if (!mesh || FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data))) return {NAN, NAN, NAN};
        const Vec3 position = static_cast<MeshVertex*>(data)[vertex].position;
        mesh->UnlockVertexBuffer();
        // The vertex buffer keeps height in y, the engine in z.
        return Vec_SwapYZ(position);
    }

    // Entities of one model share a mesh that is filled anew for whoever asks, so each position is
    // read straight after its own MeshOf call. Asking in turn, and for two rounds, would show a
    // pose left over from the previous entity: 26 for low, 16 for the one that is not animated, 41
    // for high. After ent_clone the entity has a mesh of its own.
    static void CheckSharedFrames() {
        ::ENTITY* const low = Create("walker.mdl");
        ::ENTITY* const high = Create("walker.mdl");
        ::ENTITY* const reskinned = Create("walker.mdl");
        EXPORTED(ent_cloneskin)(reskinned);
        EXPORTED(ent_animate)(low, "walk", Var_FromInt(0), 0);
        EXPORTED(ent_animate)(high, "walk", Var_FromInt(50), 0);
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(Position(MeshOf(low), 0).z, 26);
            EXPECT_EQ(Position(MeshOf(reskinned), 0).z, 16);
            EXPECT_EQ(Position(MeshOf(low), 0).z, 26);
            EXPECT_EQ(Position(MeshOf(high), 0).z, 41);
        }
        EXPECT_EQ(MeshOf(reskinned), MeshOf(low));
        EXPORTED(ent_clone)(reskinned);
        EXPECT_NE(MeshOf(reskinned), MeshOf(low));
    }

    static void CheckSharedSkeleton() {
        ::ENTITY* const straight = Create("arm.mdl");
        ::ENTITY* const bent = Create("arm.mdl");
        EXPORTED(ent_animate)(bent, "bend", Var_FromInt(100), 0);
        // The bent arm is asked first, so the straight one would show y = 20 instead of -2 if it
        // kept the other's bones.
        for (int round = 0; round < 2; ++round) {
            EXPECT_NEAR(Position(MeshOf(bent), 24).y, 20, 0.01);
            EXPECT_NEAR(Position(MeshOf(straight), 24).y, -2, 0.01);
        }
    }

    static void CheckTerrainLevels() {
        ::ENTITY* const terrain = Create("slope.hmp");
        void* vertices = nullptr;
        EXPECT_EQ(EXPORTED(ent_buffers)(terrain, 0, 0, &vertices, nullptr, nullptr), Var_FromInt(2048));
        // Writes height straight into the terrain's own vertices; the meshes read below must show
        // this 300 as z.
        static_cast<MeshVertex*>(vertices)[4].position.y = 300;
        EXPORTED(ent_fixnormals)(terrain, 0);

        ID3DXMesh* const coarse = MeshOf(terrain, 0, 3);
        ASSERT_TRUE(coarse);
        // A grid of 9 by 9 vertices, 81, and 32 more after it, which makes 113. Vertex 4 of the
        // fine grid is vertex 1 here, so it carries the edited height, and vertex 82, the second
        // of the extra ones, lies 50 lower at 250.
        EXPECT_EQ(coarse->GetNumVertices(), 9u * 9 + 32);
        EXPECT_EQ(Position(coarse, 1), (Vec3{-455, 495, 300}));
        EXPECT_EQ(Position(coarse, 9 * 9 + 1).z, 250);
        EXPORTED(ent_purge)(terrain);
        EXPECT_EQ(Position(MeshOf(terrain), 4).z, 300) << "an edit outlasts the mesh";
        EXPECT_FALSE(MeshOf(terrain, 16));
    }

    static void CheckReplacement() {
        ::ENTITY* const cube = Create("cube.mdl");
        ID3DXMesh* const arm = MeshOf(Create("arm.mdl"));
        IDirect3DDevice9* device = nullptr;
        arm->GetDevice(&device);
        ID3DXMesh* plain = nullptr;
        ID3DXMesh* copy = nullptr;
        ASSERT_TRUE(SUCCEEDED(arm->CloneMeshFVF(D3DXMESH_MANAGED, D3DFVF_XYZ, device, &plain)));
        ASSERT_TRUE(SUCCEEDED(arm->CloneMeshFVF(D3DXMESH_MANAGED, kMeshVertexFormat, device, &copy)));
        // GetDevice added a reference, which is given back once both clones exist.
        device->Release();

        EXPECT_EQ(EXPORTED(ent_setmesh)(cube, plain, 0, 0), 0);
        // A refused mesh stays with the caller: its count falls from 1 to 0 here. This one has
        // positions only and lacks the rest of the engine's vertex format.
        EXPECT_EQ(plain->Release(), 0u);
        // Success hands the caller's reference to the entity, and handing over the same mesh again
        // changes nothing. AddRef therefore returns 2 below, the entity's one and the one just
        // added.
        for (int round = 0; round < 2; ++round) EXPECT_EQ(EXPORTED(ent_setmesh)(cube, copy, 0, 0), kVarOne);
        EXPECT_EQ(MeshOf(cube), copy);
        EXPECT_EQ(copy->AddRef(), 2u);
        copy->Release();

        // A mesh lent by another entity is held once by each of them, however often it is handed over.
        ::ENTITY* const sharer = Create("cube.mdl");
        for (int round = 0; round < 2; ++round) EXPECT_EQ(EXPORTED(ent_setmesh)(sharer, arm, 0, 0), kVarOne);
        // One reference each for the arm's model and the sharer, and the one just added.
        EXPECT_EQ(arm->AddRef(), 3u);
        arm->Release();
        EXPECT_EQ(EXPORTED(ent_vertices)(cube), Var_FromInt(48));
        ::VECTOR corner;
        EXPORTED(vec_for_max)(&corner, cube);
        EXPECT_EQ(corner.x, Var_FromInt(40));
    }

    HostedEngine engine_;
};

// SetUp runs for each test, so the checks are steps of a single test to open the device once. A
// failed ASSERT leaves only its own helper, and the later checks still run. The last two frames
// run with the replaced meshes in place.
TEST_F(DeviceMeshes, FollowPosesEditsAndReplacement) {
    CheckSharedFrames();
    CheckSharedSkeleton();
    CheckTerrainLevels();
    CheckReplacement();
    EXPECT_TRUE(engine_.Frames(2));
}

}  // namespace
}  // namespace tesmar

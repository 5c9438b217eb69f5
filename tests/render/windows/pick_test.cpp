#include "render/pick/pick.h"

#include "core/objects/engine_block.h"
#include "world/entity/entity_pool.h"
#include "world/model/model_test.h"

namespace tesmar {
namespace {

// A camera at the origin that looks along x, with 400 pixels for a unit at depth 1 about the pixel (400, 300).
class PickTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        AddFile("cube.mdl", ModelBuilder::Cube().Build());
        view_.camera.axes = Mat_Identity();
        view_.camera.center_x = 400;
        view_.camera.center_y = 300;
        view_.camera.scale_x = view_.camera.scale_y = 400;
        view_.camera.near_clip = 1;
        ev::mouse_range = Var_FromInt(2000);
    }

    /// A cube of side 32 at that distance ahead, as the collection of a view leaves it.
    ENTITY& CubeAhead(float distance) {
        ENTITY& cube = Create("cube.mdl", {}, Vec_FloatToVar({distance, 0, 0}));
        cube.camera_distance_sq = distance * distance;
        return cube;
    }

    /// Tests the entity's mesh as its drawing would, placed where it stands.
    void Draw(ENTITY& entity) {
        *engine.matWorld = Mat4_FromRotation(Mat_Identity(), Vec_SwapYZ(entity.float_pos));
        Pick_TestMesh(DrawContext{view_, &entity, entity.model, entity.float_pos});
    }

    VIEW record_{};
    ViewState view_{.view = &record_};
};

TEST_F(PickTest, TheNearestEntityOnTheRayWinsAndTheRayIsPublished) {
    Pick_Begin(view_, 400, 300);
    EXPECT_EQ(ev::mouse_pos3d.x, kVarOne);
    EXPECT_EQ(ev::mouse_dir3d.x, kVarOne);
    EXPECT_EQ(ev::mouse_dir3d.y, 0);

    ENTITY& far = CubeAhead(300);
    ENTITY& near = CubeAhead(100);
    ENTITY& aside = CubeAhead(50);
    aside.float_pos.y = 100;
    Draw(far);
    EXPECT_EQ(Pick_Result(), &far);
    Draw(near);
    Draw(aside);
    EXPECT_EQ(Pick_Result(), &near);
    Draw(far);
    EXPECT_EQ(Pick_Result(), &near) << "a farther hit later does not replace a nearer one";

    // A pixel 80 to the left of the centre looks 0.2 units left for every unit ahead, past the near cube's side.
    Pick_Begin(view_, 320, 300);
    EXPECT_NEAR(Var_ToFloat(ev::mouse_dir3d.y), 0.196f, 0.002f);
    Draw(near);
    EXPECT_EQ(Pick_Result(), nullptr);
}

TEST_F(PickTest, UntouchableSkyAndFarEntitiesAreSkipped) {
    ENTITY& untouchable = CubeAhead(100);
    untouchable.flags2 |= EntFlag2::UNTOUCHABLE;
    ENTITY& sky = CubeAhead(150);
    sky.flags2 |= EntFlag2::SKY;
    ENTITY& behind = CubeAhead(200);
    Pick_Begin(view_, 400, 300);
    for (ENTITY* entity : {&untouchable, &sky, &behind}) Draw(*entity);
    EXPECT_EQ(Pick_Result(), &behind);

    ev::mouse_range = Var_FromInt(150);
    Pick_Begin(view_, 400, 300);
    Draw(behind);
    EXPECT_EQ(Pick_Result(), nullptr) << "its nearest point is beyond MOUSE_RANGE";
}

TEST_F(PickTest, APolygonOfTheLevelInFrontHidesTheEntity) {
    ENTITY& cube = CubeAhead(200);
    Pick_Begin(view_, 400, 300);
    Draw(cube);
    // A wall across the ray, 150 ahead, in Direct3D axes.
    const MeshVertex wall[4] = {{{150, -50, -50}}, {{150, 50, -50}}, {{150, 50, 50}}, {{150, -50, 50}}};
    *engine.matWorld = Mat4_Identity();
    Pick_TestFan(DrawContext{view_, nullptr, nullptr, {}}, wall);
    EXPECT_EQ(Pick_Result(), nullptr);

    Pick_Begin(view_, 400, 300);
    Draw(cube);
    Ent_RemoveScript(cube);
    EXPECT_EQ(Pick_Result(), nullptr) << "an event removed it while the view was drawn";
}

TEST_F(PickTest, AnOrthographicViewPicksAlongParallelRays) {
    // 800 by 600 pixels over 800 by 600 units: a pixel 200 right of the centre looks along a line 200 units right.
    view_.camera.ortho = true;
    view_.camera.rect = {0, 0, 800, 600};
    view_.camera.extents = {-400, 400, -300, 300};
    ENTITY& ahead = CubeAhead(300);
    ENTITY& right = CubeAhead(300);
    right.float_pos.y = -200;
    right.camera_distance_sq = 300 * 300 + 200 * 200;

    Pick_Begin(view_, 600, 300);
    EXPECT_EQ(ev::mouse_dir3d.x, kVarOne);
    EXPECT_EQ(ev::mouse_dir3d.y, 0);
    EXPECT_NEAR(Var_ToFloat(ev::mouse_pos3d.y), -200, 0.01f);
    Draw(ahead);
    EXPECT_EQ(Pick_Result(), nullptr);
    Draw(right);
    EXPECT_EQ(Pick_Result(), &right);

    Pick_Begin(view_, 400, 150);
    EXPECT_NEAR(Var_ToFloat(ev::mouse_pos3d.z), 150, 0.01f);
    Draw(ahead);
    EXPECT_EQ(Pick_Result(), nullptr) << "150 units up passes over the cube";
    Pick_Begin(view_, 400, 300);
    Draw(ahead);
    EXPECT_EQ(Pick_Result(), &ahead);
}

TEST_F(PickTest, AViewWithNopickPicksNothing) {
    record_.flags = ViewFlag::NOPICK;
    ENTITY& cube = CubeAhead(100);
    Pick_Begin(view_, 400, 300);
    Draw(cube);
    EXPECT_EQ(Pick_Result(), nullptr);
}

}  // namespace
}  // namespace tesmar

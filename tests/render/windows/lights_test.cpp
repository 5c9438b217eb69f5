/*
 * Runs the light pool together with real entities: lights are registered, handed out to the
 * objects they reach, recycled, and looked up for views and shadows. Lamp sets up an entity and
 * registers it through Light_UpdateEntity, while Frame runs one start and end of a frame. An
 * object's list is current only after such a frame, so the tests create lights, call Frame and
 * then read. The pool is opened in SetUp and closed in TearDown, and its state is shared by all
 * functions called between.
 */
#include "render/light/lights.h"

#include "core/objects/engine_block.h"
#include "core/objects/hit_info.h"
#include "world/entity/entity_pool.h"
#include "world/model/model_test.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

class LightsTest : public ModelTest {
protected:
    // The base fixture comes first because the file and the entities need its world. Light_Init
    // has to precede Light_OpenLevel.
    void SetUp() override {
        ModelTest::SetUp();
        AddFile("cube.mdl", ModelBuilder::Cube().Build());
        world_hooks.render.update_light = Light_UpdateEntity;
        Light_Init();
        Light_OpenLevel();
    }

    // Undoes SetUp in reverse: the pool closes while the entities still exist, and the hook is
    // cleared so that later tests do not call into it.
    void TearDown() override {
        Light_CloseLevel();
        world_hooks.render = {};
        ModelTest::TearDown();
    }

    ENTITY& Cube(Vec3 position = {}) { return Create("cube.mdl", {}, Vec_FloatToVar(position)); }

    ENTITY& Lamp(Vec3 position, float range = 200) {
        ENTITY& lamp = Create("", {}, Vec_FloatToVar(position));
        lamp.lightrange = Var_FromFloat(range);
        lamp.color.red = Var_FromInt(255);
        lamp.color.green = Var_FromInt(128);
        // Range and colour have to be set before this call, which registers the light with them.
        Light_UpdateEntity(lamp);
        return lamp;
    }

    /// A frame with no view, which hands the lights out for the next one.
    static void Frame() {
        Light_FrameStart();
        Light_FrameEnd(nullptr, 0);
    }

    // Asks for the seven slots of the list in turn and leaves out the empty ones, so the result is
    // as long as the number of lights listed.
    static std::vector<ENTITY*> LightsOf(const ENTITY& entity) {
        std::vector<ENTITY*> found;
        for (int n = 0; n < 7; ++n) {
            if (ENTITY* light = Ent_NextLight(entity, n)) found.push_back(light);
        }
        return found;
    }
};

TEST_F(LightsTest, AnObjectListsTheLightsThatReachItNearestFirst) {
    ENTITY& cube = Cube();
    ENTITY& farthest = Lamp({150, 0, 0});
    ENTITY& nearest = Lamp({60, 0, 0});
    ENTITY& middle = Lamp({0, 100, 0});
    Lamp({2000, 0, 0});  // reaches nothing
    Frame();
    // The distances are 60, 100 and 150, all within the range of 200. The lamp at 2000 is on no
    // list but still counts among the four.
    EXPECT_EQ(LightsOf(cube), (std::vector{&nearest, &middle, &farthest}));
    EXPECT_EQ(ev::num_lights, Var_FromInt(4));
    // Seen from (60, 0, 0), the others are 90 and about 117 away, so their order is the reverse of
    // the cube's.
    EXPECT_EQ(LightsOf(nearest), (std::vector{&farthest, &middle})) << "a light does not light its own entity";

    ENTITY* more[6];
    // Six lamps at 30 to 35 make nine in reach. They take the first six places, the lamp at 60 the
    // seventh, and those at 100 and 150 drop out.
    for (int i = 0; i < 6; ++i) more[i] = &Lamp({0, 0, 30.0f + i});
    Frame();
    const auto listed = LightsOf(cube);
    ASSERT_EQ(listed.size(), 7u);
    EXPECT_EQ(listed[0], more[0]);
    EXPECT_EQ(listed[6], &nearest) << "the two farthest of nine are left out";
}

TEST_F(LightsTest, ARangeOfATenthOrLessLeavesThePoolAtTheNextFrame) {
    ENTITY& cube = Cube();
    ENTITY& dim = Lamp({50, 0, 0}, 0.1f);
    ENTITY& bright = Lamp({0, 20, 0}, 0.11f);
    bright.lightrange = Var_FromFloat(100);  // keep it within reach of the cube's box
    // The range was written directly, without another Light_UpdateEntity, so the flag has to
    // announce the change.
    bright.eflags |= EntState::kLightChanged;
    Frame();
    EXPECT_EQ(ev::num_lights, Var_FromInt(1));
    EXPECT_EQ(dim.lighting.own_light, 0);
    EXPECT_EQ(LightsOf(cube), (std::vector{&bright}));

    Light_RemoveEntity(bright);
    // The entity lets go of its record at once, while the count is checked only after the next
    // frame.
    EXPECT_EQ(bright.lighting.own_light, 0);
    Frame();
    EXPECT_EQ(ev::num_lights, 0);
    Frame();
    EXPECT_TRUE(LightsOf(cube).empty()) << "a list that nothing reached any more is cleared when it is next used";
}

TEST_F(LightsTest, AnExhaustedPoolHandsItsRecordsOnAndTheirOldOwnersLetGo) {
    // The pool is sized from max_lights when the level opens, so the limit has to change between
    // closing and reopening.
    Light_CloseLevel();
    ev::max_lights = Var_FromInt(2);
    Light_OpenLevel();
    ENTITY& first = Lamp({0, 0, 0});
    ENTITY& second = Lamp({10, 0, 0});
    ENTITY& third = Lamp({20, 0, 0});
    EXPECT_EQ(first.lighting.own_light, 1);
    EXPECT_EQ(second.lighting.own_light, 0) << "the newest record is handed on first";
    // The third lamp finds both records taken and gets number 2 from the second lamp, whose own
    // number falls back to 0, meaning no light.
    EXPECT_EQ(third.lighting.own_light, 2);
    Light_RemoveEntity(second);  // must not put out the light that took its record
    Frame();
    EXPECT_EQ(ev::num_lights, Var_FromInt(2));

    Light_CloseLevel();
    // With no records at all, a lamp is still created but gets no light number.
    ev::max_lights = 0;
    Light_OpenLevel();
    EXPECT_EQ(Lamp({0, 0, 0}).lighting.own_light, 0);
    Frame();
    EXPECT_EQ(Light_Count(), 0);
}

TEST_F(LightsTest, AViewFindsItsNearestLightsAndPlacesAnotherViewAtOne) {
    Cube();
    ENTITY& a = Lamp({300, 0, 0});
    ENTITY& b = Lamp({100, 10, 0});
    Lamp({200, 0, 0});
    Lamp({-500, 0, 0});  // behind the camera
    Frame();

    VIEW record{};
    ViewState view{.view = &record};
    const float side = 1 / std::sqrt(2.0f);
    // The side planes pass through the origin with their normals inward, 45 degrees to either side
    // of +x. A lamp at x = 300 is on the inner side of all four, the one at -500 of none.
    view.frustum.sides = {Plane{{side, -side, 0}, 0}, Plane{{side, side, 0}, 0}, Plane{{side, 0, -side}, 0},
                          Plane{{side, 0, side}, 0}};
    view.frustum.far_plane = {{-1, 0, 0}, -10000};

    // The third argument picks a light by nearness, from 0. The result counts the lights from
    // there on: 3 for index 0, 1 for index 2, and 0 past the end.
    EXPECT_EQ(View_ToLight(&view, nullptr, 0, 0), 3);
    EXPECT_EQ(engine.hit->entity, &b);
    EXPECT_EQ(engine.hit->position.y, Var_FromInt(10));
    EXPECT_EQ(engine.hit->color.red, Var_FromInt(255));
    EXPECT_EQ(engine.hit->color.green, Var_FromInt(128));
    EXPECT_EQ(View_ToLight(&view, nullptr, 3, 0), 0);
    EXPECT_EQ(View_ToLight(&view, nullptr, 8, 0), 0);

    VIEW target{};
    EXPECT_EQ(View_ToLight(&view, &target, 2, 0), 1);
    EXPECT_EQ(target.genius, &a);
    EXPECT_EQ(target.pos.x, Var_FromInt(300));
    // The far clip of the placed view is the light's range.
    EXPECT_EQ(target.clip_far, Var_FromInt(200));

    EXPECT_EQ(View_ToLight(&view, nullptr, 0, 0x800000), 0) << "none of them casts shadows";
    EXPECT_EQ(View_ToLight(nullptr, nullptr, 0, 0), 0);
}

TEST_F(LightsTest, TheShadowLightIsTheFirstCasterOfTheListOrElseTheSun) {
    ENTITY& cube = Cube();
    ENTITY& lamp = Lamp({50, 0, 0});
    Frame();
    const auto sun = Light_ForShadow(cube.float_pos, cube.lighting.lights);
    ASSERT_TRUE(sun);
    // A fourth component of -1 marks the sun; for a lamp it holds the range. The lamp at 50 is
    // passed over because it lacks the CAST flag.
    EXPECT_EQ((*sun)[3], -1);

    // Both earlier lamps get the flag but are taken out of the pool, so only the light created
    // next can be the caster.
    Light_RemoveEntity(lamp);
    lamp.flags |= EntFlag::CAST;
    ENTITY& caster = Lamp({0, 50, 0});
    caster.flags |= EntFlag::CAST;
    Light_RemoveEntity(caster);
    ENTITY& cast = Create("", {}, Vec_FloatToVar({0, 0, 40}));
    cast.flags |= EntFlag::CAST;
    cast.lightrange = Var_FromInt(100);
    Light_UpdateEntity(cast);
    Frame();
    const auto found = Light_ForShadow(cube.float_pos, cube.lighting.lights);
    ASSERT_TRUE(found);
    EXPECT_EQ((*found)[1], 40) << "Direct3D axes: up is y";
    EXPECT_EQ((*found)[3], 100);

    ev::sun_light = 0;
    // With no sun light and an empty list, nothing is left to cast a shadow.
    EXPECT_FALSE(Light_ForShadow(cube.float_pos, {}));
}

}  // namespace
}  // namespace tesmar

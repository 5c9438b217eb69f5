// A client's copy of the server's entities: what an update makes of it, and how the smoothing carries it on between
// updates while the frame's own placement runs in between, as it does in the engine.
#include <gtest/gtest.h>

#include "core/objects/engine_vars.h"
#include "net/entity_sync.h"
#include "net/net_state.h"
#include "net/session.h"
#include "net/wire/quantise.h"
#include "support/terrain_builder.h"
#include "world/entity/entity_pool.h"
#include "world/model/model_test.h"
#include "world/world_hooks.h"

namespace tesmar::net {
namespace {

using G = EntityGroupMsg;

constexpr int16_t kId = 7;
constexpr var kExtrapolate = 0x800, kAverage = 0x1000;

int shapes_opened;

class ClientCopy : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Net() = {};
        AddFile("cube.mdl", ModelBuilder::Cube().Build());
        AddFile("hill.hmp", TerrainBuilder(3, 3).Build());
        world_hooks.net.clock = Net_StampClock;
        shapes_opened = 0;
        world_hooks.collision.open_shape = [](ENTITY&) { ++shapes_opened; };
        ev::dplay_smooth = kExtrapolate;
    }

    /// The type group that makes the entity, as a server sends it first.
    static ENTITY& Arrive(const char* file = "cube.mdl", int16_t id = kId) {
        G group{.kind = kTypeGroup | G::kFile, .id = id};
        group.file = file;
        Net_ApplyEntityGroup(group);
        ENTITY* entity = Net_GlobalEntity(id);
        EXPECT_TRUE(entity);
        return *entity;
    }

    /// A time stamp, then the entity at that x, turned to that pan.
    static void Update(float stamp, float x, float pan = 0) {
        NetState& net = Net();
        net.previous_stamp = net.last_stamp;
        net.session_time = net.last_stamp = stamp;
        G group{.kind = kMotionGroup | G::kPosition | G::kPan, .id = kId};
        group.position = {Wire_Coordinate(Var_FromFloat(x)), 0, 0};
        group.angles = {Wire_Angle(Var_FromFloat(pan)), 0, 0};
        Net_ApplyEntityGroup(group);
    }

    /// The end of a frame at that time on the client's clock, and the placement at the start of the next.
    static void Frame(double clock) {
        Net().client_clock = clock;
        Net_SmoothEntities();
        World_UpdateEntities();
    }
};

TEST_F(ClientCopy, TheSmoothingCarriesAnEntityOnFrameAfterFrame) {
    ENTITY& entity = Arrive();
    Update(1.0f, 10);
    Frame(1.0);
    Update(1.25f, 11);
    // Each frame goes on from the server's two samples, whatever the frames before made of the entity.
    for (auto [clock, x] : {std::pair{1.375, 11.5f}, {1.4375, 11.75f}, {1.5, 12.0f}, {1.625, 12.5f}}) {
        Frame(clock);
        EXPECT_FLOAT_EQ(entity.float_pos.x, x) << "at " << clock;
        EXPECT_EQ(entity.pos.x, Var_FromFloat(x)) << "at " << clock;
    }
    // More than a second past the last stamp it stays where the last guess left it.
    Frame(2.5);
    EXPECT_FLOAT_EQ(entity.float_pos.x, 12.5f);
}

TEST_F(ClientCopy, JumpsAndTurnsAcrossNorthAreNotCarriedOnTheWrongWay) {
    ENTITY& entity = Arrive();
    Update(1.0f, 10, 350);
    Frame(1.0);
    Update(1.25f, 70, 10);
    Frame(1.375);
    EXPECT_FLOAT_EQ(entity.float_pos.x, 70) << "a jump of 60 units is taken as it came";
    EXPECT_NEAR(entity.float_angle.pan, 20, 0.05) << "350 to 10 turns on by 10, not back by 170";
}

TEST_F(ClientCopy, AveragedAnglesMeetTheShorterWayRound) {
    ev::dplay_smooth = kAverage;
    ENTITY& entity = Arrive();
    entity.float_angle.pan = 350;
    Update(1.0f, 0, 10);
    EXPECT_NEAR(std::remainder(entity.float_angle.pan, 360.0f), 0, 0.05) << entity.float_angle.pan;
}

TEST_F(ClientCopy, AnEntityThatCyclesInPlaceIsNotSmoothed) {
    ENTITY& cycling = Arrive();
    cycling.eflags |= EntState::kAutoAnimate;
    cycling.flags |= 0x1000000;  // the same bit of the other flags word means nothing to the smoothing
    Update(1.0f, 10);
    Frame(1.0);
    Update(1.25f, 11);
    Frame(1.375);
    EXPECT_FLOAT_EQ(cycling.float_pos.x, 11);
    cycling.eflags &= ~EntState::kAutoAnimate;
    Frame(1.375);
    EXPECT_FLOAT_EQ(cycling.float_pos.x, 11.5f);
}

TEST_F(ClientCopy, AnEntityGetsItsShapeAndKindWhenItsModelFirstArrives) {
    ENTITY& cube = Arrive();
    EXPECT_EQ(shapes_opened, 1);
    EXPECT_FALSE(cube.flags & EntFlag::POLYGON);
    Arrive();
    EXPECT_EQ(shapes_opened, 1) << "the same model again";

    ENTITY& hill = Arrive("hill.hmp", kId + 1);
    EXPECT_EQ(shapes_opened, 2);
    EXPECT_TRUE(hill.flags & EntFlag::POLYGON);
}

}  // namespace
}  // namespace tesmar::net

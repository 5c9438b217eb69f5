// How the smoothing carries the server's entities on between updates while the frame's own placement runs in
// between, and what a client makes of an entity whose model first arrives.
#include "client_copy.h"

namespace tesmar::net {
namespace {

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

// How the smoothing carries the server's entities on between updates while the frame's own placement runs in
// between, and what a client makes of an entity whose model first arrives.
#include <vector>

#include "client_copy.h"
#include "core/state.h"
#include "core/timer.h"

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
    // While nothing more comes, not even a stamp, as from a server held up or an update lost with its stamp, it goes on
    // for two intervals and a quarter second more, here one interval; then it stands where that left it. A stamp shows
    // the server going on without it, and it goes back to where one interval more, for an update that is late, would
    // have left it.
    for (auto [clock, x] : {std::pair{1.75, 13.0f}, {2.0, 14.0f}, {2.5, 14.0f}, {60.0, 14.0f}}) {
        Frame(clock);
        EXPECT_FLOAT_EQ(entity.float_pos.x, x) << "at " << clock;
    }
    Stamp(60.0f);
    Frame(60.0);
    EXPECT_FLOAT_EQ(entity.float_pos.x, 13);
}

TEST_F(ClientCopy, AFirstSampleGivesNoSpeed) {
    // Neither from the server nor from the client's own placement, which is all an entity that the server never sends
    // gets.
    ENTITY& entity = Arrive();
    Update(3.0f, 40, 30);
    Frame(6.0);
    EXPECT_FLOAT_EQ(entity.float_pos.x, 40);
    EXPECT_NEAR(entity.float_angle.pan, 30, 0.01);
    ENTITY& placed = Arrive("cube.mdl", kId + 1);
    placed.pos.y = Var_FromInt(30);
    engine_state.net_mode = kNetClient;
    World_UpdateEntities();
    engine_state.net_mode = 0;
    Frame(9.0);
    EXPECT_FLOAT_EQ(placed.float_pos.y, 30);
}

TEST_F(ClientCopy, AfterAResetTheEntityGoesOnAtTheSpeedOfItsNextUpdate) {
    // The reset and the next update are measured on the server's stamps, however the rotations of a whole turn lie,
    // and whatever stamp came after the reset's in its frame.
    ENTITY& entity = Arrive();
    Update(0.5f, 8, 356);
    Frame(0.5);
    Update(1.0f, 10, 358);
    Reset();
    Stamp(1.25f);
    Frame(1.25);
    Update(1.5f, 12, 362);
    for (auto [clock, x, pan] : {std::tuple{1.5625, 12.25f, 362.5f}, {1.75, 13.0f, 364.0f}, {5.0, 17.0f, 372.0f}}) {
        Frame(clock);
        EXPECT_FLOAT_EQ(entity.float_pos.x, x) << "at " << clock;
        EXPECT_NEAR(std::remainder(entity.float_angle.pan - pan, 360.0f), 0, 0.1) << "at " << clock;
    }
}

TEST_F(ClientCopy, AServerThatStartedAgainStartsTheSamplesAfresh) {
    ENTITY& entity = Arrive();
    Update(500.0f, 10);
    Frame(500.0);
    Update(500.25f, 11);
    Frame(500.3);
    Update(1.0f, 20);
    Frame(1.0);
    Update(1.25f, 21);
    Frame(1.375);
    EXPECT_FLOAT_EQ(entity.float_pos.x, 21.5f);
}

TEST_F(ClientCopy, UpdatesOfOneStampMakeOneSample) {
    // The second takes the place of the first, and the speed is the one since the stamp before.
    ENTITY& entity = Arrive();
    Update(1.0f, 10);
    Frame(1.0);
    Update(1.5f, 11);
    Update(1.5f, 12);
    Frame(1.75);
    EXPECT_FLOAT_EQ(entity.float_pos.x, 13);
}

TEST_F(ClientCopy, UpdatesThatComeInLateOrTogetherNeverSetTheEntityBack) {
    // The server sends the entity, moving half a unit in each, every 0.04 s, and a stamp before each update or only
    // before some; the client runs frames of 0.02 s. Updates are held up on their way, two come in one frame, and one
    // frame of the client's takes 0.1 s. Without a stamp an update is dated on arrival, and the wire's 1/8 unit shows.
    struct Case {
        const char* name;
        std::vector<double> delays;
        size_t stamp_every;
        size_t stamp_lost;  ///< An update whose stamp is lost; past the end for none.
        float allowed_back;
        int allowed_standing;
    };
    const std::vector<double> held_up = {0, 0, 0.03, 0, 0, 0.05, 0.01, 0, 0, 0, 0.07, 0.03, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<double> on_time(20, 0.0);
    int16_t id = kId;
    // This server puts a stamp into every packet with motion. Another may not, or may send its stamps apart, and lose
    // one: such an update is dated on arrival, and the next one with a stamp of its own takes its place.
    for (const Case& c : {Case{"a stamp with each", held_up, 1, 99, 0, 0}, Case{"a stamp lost", held_up, 1, 7, 0, 0},
                          Case{"the stamp of a held-up update lost", held_up, 1, 11, 0, 0},
                          Case{"stamps at the ping rate", on_time, 6, 99, 0, 0},
                          Case{"stamps at the ping rate, held up", held_up, 6, 99, 0.125f, 3}}) {
        Net() = {};
        ENTITY& entity = Arrive("cube.mdl", ++id);
        constexpr double kSent = 0.04, kSpeed = 12.5;
        std::vector<double> frames;
        for (double time = 0.01; time < 0.8; time += 0.02) frames.push_back(time);
        frames.insert(frames.begin() + 20, frames[19] + 0.1);
        for (size_t i = 21; i < frames.size(); ++i) frames[i] += 0.1;

        size_t next = 0;
        double last_time = 0;
        float moved_to = 0, back = 0;
        int standing = 0;
        for (double time : frames) {
            frame_clock.duration = time - last_time;
            last_time = time;
            engine_state.net_mode = kNetClient;
            // Each update leaves in a packet of its own server frame, however many of them come in together.
            for (; next < c.delays.size() && next * kSent + c.delays[next] <= time; ++next) {
                const auto sent = static_cast<float>(next * kSent);
                G group{.kind = kMotionGroup | G::kPosition, .id = id};
                group.position = {Wire_Coordinate(Var_FromFloat(static_cast<float>(100 + kSpeed * sent))), 0, 0};
                MsgWriter packet;
                if (next % c.stamp_every == 0 && next != c.stamp_lost) Msg_Encode(packet, TimeStampMsg{sent}, {});
                Msg_Encode(packet, group, {});
                Net_OnReceive(0, packet.Data());
            }
            Net_ClientFrame();
            engine_state.net_mode = 0;
            World_UpdateEntities();
            if (time > 0.1 && time < 0.8) {
                back = std::max(back, moved_to - entity.float_pos.x);
                standing += entity.float_pos.x == moved_to;
            }
            moved_to = entity.float_pos.x;
        }
        EXPECT_LE(back, c.allowed_back) << c.name;
        EXPECT_LE(standing, c.allowed_standing) << c.name;
        // Nothing more comes, as from a server held up, and the entity goes on, where its last update had a stamp; a
        // stamp shows the server going on without it, and it stands two intervals past its last update.
        if (c.stamp_every == 1) {
            EXPECT_GT(moved_to, 100 + kSpeed * (0.76 + 2 * kSent)) << c.name;
        } else {
            EXPECT_FLOAT_EQ(moved_to, 100 + kSpeed * (0.76 + 2 * kSent)) << c.name;
        }
        MsgWriter stamp;
        Msg_Encode(stamp, TimeStampMsg{0.92f}, {});
        for (double time : {last_time + 0.02, last_time + 1}) {
            frame_clock.duration = time - last_time;
            last_time = time;
            engine_state.net_mode = kNetClient;
            if (stamp.Size()) Net_OnReceive(0, stamp.Data());
            stamp = {};
            Net_ClientFrame();
            engine_state.net_mode = 0;
            World_UpdateEntities();
            EXPECT_FLOAT_EQ(entity.float_pos.x, 100 + kSpeed * (0.76 + 2 * kSent)) << c.name;
        }
    }
}

TEST_F(ClientCopy, AJumpIsJudgedByTheTimeBetweenTheSamplesAndATurnGoesTheShortWay) {
    // From 10 units and 350 degrees. 60 units and 350 to 10 degrees, which is 20 on, not 340 back: in a quarter second
    // the move is a jump and is taken as it came; in four seconds it is a walk, carried on as any other. 10 units and
    // 10 degrees in the 1/32 second of the default update rate is a run, however fast, since it is no jump's length.
    ENTITY& entity = Arrive();
    struct Case {
        float later, later_x, later_pan;
        double clock;
        float x, pan;
    };
    for (const Case& c : {Case{1.25f, 70, 10, 1.375, 70, 20}, Case{5.0f, 70, 10, 6.0, 85, 15},
                          Case{1.03125f, 20, 0, 1.046875, 25, 5}}) {
        entity.pos_history = {};
        for (History<float>& angle : entity.angle_history) angle = {};
        Update(1.0f, 10, 350);
        Reset();
        Frame(1.0);
        Update(c.later, c.later_x, c.later_pan);
        Frame(c.clock);
        EXPECT_FLOAT_EQ(entity.float_pos.x, c.x) << "at " << c.clock;
        EXPECT_NEAR(entity.float_angle.pan, c.pan, 0.05) << "at " << c.clock;
    }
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

// A client's copy of the server's entities, in an engine without a window: what arrives is applied as the client
// applies it, and a frame is the client's smoothing followed by the next frame's placement, in the engine's order.
#pragma once

#include <gtest/gtest.h>

#include "core/objects/engine_vars.h"
#include "core/timer.h"
#include "net/entity_sync.h"
#include "net/net_state.h"
#include "net/session.h"
#include "net/wire/clock.h"
#include "net/wire/quantise.h"
#include "support/terrain_builder.h"
#include "world/entity/entity_pool.h"
#include "world/model/model_test.h"
#include "world/world_hooks.h"

namespace tesmar::net {

using G = EntityGroupMsg;

inline constexpr int16_t kId = 7;
inline constexpr var kExtrapolate = 0x800, kAverage = 0x1000;

inline int shapes_opened;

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

    void TearDown() override {
        frame_clock = {};
        ModelTest::TearDown();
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

    /// A time stamp read in this frame, which the client reckons the server's time by.
    static void Stamp(float time) {
        NetState& net = Net();
        net.previous_stamp = net.last_stamp;
        net.session_time = net.last_stamp = time;
        net.server_time = Net_ReckonServerTime(net.server_time, time, net.server_time);
        net.stamp_packet = ++net.packets_read;
    }

    /// A time stamp, then the entity at that x, turned to that pan.
    static void Update(float time, float x, float pan = 0) {
        Stamp(time);
        G group{.kind = kMotionGroup | G::kPosition | G::kPan, .id = kId};
        group.position = {Wire_Coordinate(Var_FromFloat(x)), 0, 0};
        group.angles = {Wire_Angle(Var_FromFloat(pan)), 0, 0};
        Net_ApplyEntityGroup(group);
    }

    /// A pure client's frame in which one packet of these messages arrives from the server.
    static void Receive(std::initializer_list<Message> messages) {
        MsgWriter packet;
        for (const Message& message : messages) Msg_Encode(packet, message, {});
        engine_state.net_mode = kNetClient;
        Net_OnReceive(0, packet.Data());
        Net_ClientFrame();
        engine_state.net_mode = 0;
    }

    /// A reset of the entity's samples, as an update sent at once brings it.
    static void Reset() { Net_ApplyEntityGroup(G{.kind = kLookGroup | G::kReset, .id = kId}); }

    /// The end of a frame in which the client reckons the server's time at that, and the placement at the start of the
    /// next.
    static void Frame(double server_time) {
        Net().server_time = server_time;
        Net_SmoothEntities();
        World_UpdateEntities();
    }
};

}  // namespace tesmar::net

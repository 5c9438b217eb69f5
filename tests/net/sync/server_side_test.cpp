// A server's table of clients, against connections that end or that reach for another player's record, and what it
// sends of its entities. The transport is a stand-in, so that what arrives between two frames can come in any order.
#include <gtest/gtest.h>

#include <set>

#include "base/text.h"
#include "core/state.h"
#include "net/net_state.h"
#include "net/session.h"
#include "net/transport.h"
#include "net/wire/quantise.h"
#include "world/entity/entity_pool.h"
#include "world/model/model_test.h"
#include "world/world.h"
#include "world/world_hooks.h"

namespace tesmar::net {
namespace {

struct Sent {
    std::set<int32_t> dropped;
    std::vector<Bytes> packets;
};

struct StandIn final : NetTransport {
    Sent* sent;

    explicit StandIn(Sent* sent) : sent(sent) {}
    bool Init() override { return true; }
    void Close() override {}
    bool Host(uint16_t, int, uint32_t) override { return true; }
    bool Join(uint16_t, const std::string&, uint32_t, uint32_t) override { return false; }
    void Send(int32_t, ByteSpan packet, bool) override { sent->packets.emplace_back(packet.begin(), packet.end()); }
    void Flush() override {}
    void DropPeer(int32_t peer) override { sent->dropped.insert(peer); }
    void Poll(const TransportEvents&) override {}
    double Latency() override { return 0; }
};

class ServerSide : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Net() = {};
        Net_BindTransport(std::make_unique<StandIn>(&sent));
        engine_state.net_mode = kNetServer;
        Str_Copy(engine_texts.session_name, "Arena");
        ASSERT_TRUE(Session_Start());
    }

    void TearDown() override {
        Net_Reset();
        ModelTest::TearDown();
    }

    /// A packet of one message from a peer, as the transport hands it over between two frames.
    static void Arrives(int32_t peer, const Message& message) {
        MsgWriter packet;
        Msg_Encode(packet, message, {});
        Net_OnReceive(peer, packet.Data());
    }

    static void Join(int32_t peer, const char* name) {
        Arrives(peer, JoinMsg{name, "Arena"});
        Net_ParseServer();
    }

    /// The names of the active records, each with its id.
    static std::string Table() {
        std::string table;
        for (const ClientRecord& record : Net().clients) {
            if (record.Active()) table += Str_Format("%s:%d ", record.name.c_str(), record.id);
        }
        return table;
    }

    Sent sent;
};

TEST_F(ServerSide, AConnectionThatHasEndedIsNeitherRevivedNorMade) {
    Join(5, "Red");
    EXPECT_EQ(Table(), "Red:5 ");

    // A message, then the end of its connection; and a join whose connection ends before it is read.
    Arrives(5, VariableMsg{1, {7}});
    Client_Disconnected(5);
    Arrives(6, JoinMsg{"Blue", "Arena"});
    Client_Disconnected(6);
    Net_ParseServer();
    Net_ParseServer();
    EXPECT_EQ(Table(), "");
    EXPECT_EQ(ev::num_clients, 0);

    // A dropped client whose message was on its way still comes back, on its own connection.
    Join(7, "Green");
    EXPECT_EQ(Client_DropId(7), kVarOne);
    Arrives(7, VariableMsg{1, {7}});
    Net_ParseServer();
    EXPECT_EQ(Table(), "Green:7 ");
}

TEST_F(ServerSide, AConnectionKeepsOneRecord) {
    Join(7, "One");
    Join(8, "Two");
    // One's connection may rename its record, but not take Two's as well; it is turned away instead.
    Join(7, "Uno");
    EXPECT_EQ(Table(), "Uno:7 Two:8 ");
    Join(7, "Two");
    EXPECT_EQ(Table(), "Uno:7 Two:8 ");
    EXPECT_EQ(sent.dropped, std::set<int32_t>{7});

    // A new connection under Two's name is Two coming back: it takes the record, and the old connection goes.
    Join(9, "two");
    EXPECT_EQ(Table(), "Uno:7 two:9 ");
    EXPECT_EQ(sent.dropped, (std::set<int32_t>{7, 8}));
}

TEST_F(ServerSide, AnEntityThatComesToRestIsSentWhereItIs) {
    world_hooks.net.send_now = Net_SendNow;
    world_hooks.net.note_motion = Net_NoteMotion;
    AddFile("cube.mdl", ModelBuilder::Cube().Build());
    Join(5, "Red");
    ENTITY* mover = Ent_CreateCore({.file = "cube.mdl"});
    ASSERT_TRUE(mover);
    mover->emask |= EntEvent::DYNAMIC;

    // An update is due every frame, so the last move has gone out already when the entity stops.
    ev::time_step = kVarOne;
    std::vector<Bytes> restarts;
    for (int frame = 0; frame < 6; ++frame) {
        if (frame < 4) mover->pos.x += 5 * kVarOne;
        sent.packets.clear();
        Net_ParseServer();
        World_UpdateEntities();
        Net_ServerFrame();
        for (const Bytes& packet : sent.packets) {
            MsgReader reader(packet);
            while (const std::optional<Message> message = Msg_Decode(reader, Receiver::kClient, {})) {
                const auto* group = std::get_if<EntityGroupMsg>(&*message);
                if (group && group->Group() == kLookGroup && group->Has(EntityGroupMsg::kReset) && frame >= 4) {
                    restarts.push_back(packet);
                }
            }
        }
    }
    // In case the update with the last move is lost, the one that restarts the clients' smoothing has it too, and it
    // opens with a time stamp, so that clients date it by when the server sent it rather than by when it came.
    ASSERT_EQ(restarts.size(), 1u) << "no update, or more than one, for the entity at rest";
    MsgReader reader(restarts[0]);
    std::optional<EntityGroupMsg> place;
    for (bool first = true; const std::optional<Message> message = Msg_Decode(reader, Receiver::kClient, {});) {
        EXPECT_TRUE(!first || std::holds_alternative<TimeStampMsg>(*message)) << "no time stamp first";
        first = false;
        const auto* group = std::get_if<EntityGroupMsg>(&*message);
        if (group && group->Group() == kMotionGroup) place = *group;
    }
    ASSERT_TRUE(place);
    EXPECT_TRUE(place->Has(EntityGroupMsg::kPosition));
    EXPECT_EQ(place->position[0], Wire_Coordinate(20 * kVarOne));
}

}  // namespace
}  // namespace tesmar::net

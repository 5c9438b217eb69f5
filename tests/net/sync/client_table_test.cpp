// The server's table of clients against connections that end, or that reach for another player's record. The
// transport is a stand-in, so that what would arrive between two frames can be put in any order.
#include <gtest/gtest.h>

#include <set>

#include "base/text.h"
#include "core/state.h"
#include "net/net_state.h"
#include "net/session.h"
#include "net/transport.h"
#include "world/model/model_test.h"

namespace tesmar::net {
namespace {

struct StandIn final : NetTransport {
    std::set<int32_t>* dropped;

    explicit StandIn(std::set<int32_t>* dropped) : dropped(dropped) {}
    bool Init() override { return true; }
    void Close() override {}
    bool Host(uint16_t, int, uint32_t) override { return true; }
    bool Join(uint16_t, const std::string&, uint32_t, uint32_t) override { return false; }
    void Send(int32_t, ByteSpan, bool) override {}
    void Flush() override {}
    void DropPeer(int32_t peer) override { dropped->insert(peer); }
    void Poll(const TransportEvents&) override {}
    double Latency() override { return 0; }
};

class ClientTable : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Net() = {};
        Net_BindTransport(std::make_unique<StandIn>(&dropped));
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

    std::set<int32_t> dropped;
};

TEST_F(ClientTable, AConnectionThatHasEndedIsNeitherRevivedNorMade) {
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

TEST_F(ClientTable, AConnectionKeepsOneRecord) {
    Join(7, "One");
    Join(8, "Two");
    // One's connection may rename its record, but not take Two's as well; it is turned away instead.
    Join(7, "Uno");
    EXPECT_EQ(Table(), "Uno:7 Two:8 ");
    Join(7, "Two");
    EXPECT_EQ(Table(), "Uno:7 Two:8 ");
    EXPECT_EQ(dropped, std::set<int32_t>{7});

    // A new connection under Two's name is Two coming back: it takes the record, and the old connection goes.
    Join(9, "two");
    EXPECT_EQ(Table(), "Uno:7 two:9 ");
    EXPECT_EQ(dropped, (std::set<int32_t>{7, 8}));
}

}  // namespace
}  // namespace tesmar::net

// Strangers on the network: a bare peer that joins by hand, and packets that try to reach past what a session shares.
#include <gtest/gtest.h>

#include "../harness/run_folder.h"
#include "../harness/script_test.h"
#include "bare_peer.h"
#include "base/text.h"
#include "net/wire/messages.h"
#include "relay.h"

namespace tesmar {
namespace {

using namespace net;

Bytes Encoded(std::initializer_list<Message> messages) {
    MsgWriter writer;
    for (const Message& message : messages) Msg_Encode(writer, message, {});
    return {writer.Data().begin(), writer.Data().end()};
}

std::vector<Message> Decoded(ByteSpan packet) {
    std::vector<Message> messages;
    MsgReader reader(packet);
    while (auto message = Msg_Decode(reader, Receiver::kClient, {})) messages.push_back(std::move(*message));
    return messages;
}

/// Joins by hand, asks for the level and returns the id of the entity with that model; -1 if none came.
int JoinAndFind(BarePeer& peer, std::string_view model) {
    peer.Send(Bytes{2, 'R', 'e', 'd', 0, 'A', 'r', 'e', 'n', 'a', 0});
    const std::optional<Bytes> answer = peer.Receive();
    if (!answer || answer->size() < 6) return -1;
    // The join answer is the first that a peer hears of the game.
    EXPECT_EQ((*answer)[0], kJoinAnswer);
    EXPECT_EQ((*answer)[1], kProtocolVersion);
    EXPECT_EQ(std::string(answer->begin() + 6, answer->end()), std::string("room.wmb\0", 9));

    peer.Send(Encoded({LevelRequestMsg{"room.wmb"}}));
    int id = -1;
    for (bool complete = false; !complete;) {
        const std::optional<Bytes> packet = peer.Receive();
        if (!packet) return -1;
        for (const Message& message : Decoded(*packet)) {
            if (const auto* group = std::get_if<EntityGroupMsg>(&message);
                group && Str_EqualNoCase(group->file, model)) {
                id = group->id;
            }
            complete |= std::holds_alternative<LevelCompleteMsg>(message);
        }
    }
    return id;
}

TEST(Strangers, HostilePacketsChangeNothingAndAnHonestClientPlaysOn) {
    const std::string script = ReadWholeFile(ScriptsFolder() / "net" / "data" / "hostile.wdl").value();
    ScriptTest server("server.wdl", script), client("client.wdl", script);
    server.PlaysOneRole();
    client.PlaysOneRole();
    const uint16_t port = FreeUdpPort();
    server.folder.Write("fake.pcx", "no image");
    server.With(Str_Format("options -SV -SN Arena -PORT %u", port)).With("log server done").Start();
    ASSERT_TRUE(server.WaitForLog("ready"));

    BarePeer stranger(port);
    ASSERT_TRUE(stranger.Connected());
    BarePeer intruder(port);
    ASSERT_TRUE(intruder.Connected());
    const int id = JoinAndFind(stranger, "cube.mdl");
    ASSERT_GE(id, 0);
    const auto mover = static_cast<int16_t>(id);

    const Bytes hostile[] = {
        // The entity's event function, and three skills past the end of the skills.
        Encoded({SkillMsg{kSkill, mover, 576, {0x41414141}, {}}}),
        Encoded({SkillMsg{kVectorSkill, mover, 544, {1, 2, 3}, {}}}),
        Encoded({SkillMsg{kSkill, mover, 150, {9}, {}}}),
        // A string skill on a field that holds a number, and an id that names nothing.
        Encoded({SkillMsg{kStringSkill, mover, 148, {}, "text"}}),
        Encoded({SkillMsg{kSkill, 32767, 148, {9}, {}}}),
        // Models that are no plain file of the game or no model at all, and an action that is no function.
        Encoded({CreateRequestMsg{"*x", {0, 0, 0}, -1, 1}}),
        Encoded({CreateRequestMsg{"..\\..\\windows\\system.ini", {0, 0, 0}, -1, 2}}),
        Encoded({CreateRequestMsg{"missing.mdl", {0, 0, 0}, -1, 3}}),
        Encoded({CreateRequestMsg{"server.wdl", {0, 0, 0}, -1, 4}}),
        Encoded({CreateRequestMsg{"fake.pcx", {0, 0, 0}, -1, 5}}),
        // A cut message, and a script variable under WDL.
        Bytes{kSkill, static_cast<uint8_t>(mover), 0, 148},
        Encoded({ScriptVariableMsg{0, Bytes(4, 0xFF)}}),
        Encoded({VariableMsg{32767, {1}}}),
        Encoded({StringMsg{-1, "x"}}),
    };
    for (const Bytes& packet : hostile) stranger.Send(packet);

    // One who never joined may do nothing, not even under another's name.
    intruder.Send(Encoded({RemoveMsg{mover}}));
    intruder.Send(Encoded({SkillMsg{kSkill, mover, 148, {99 * 1024}, {}}}));
    intruder.Send(Bytes{kRemoteCall, 1, 0, 0, 0, kRemove, static_cast<uint8_t>(mover), 0});

    BarePeer other_session(port);
    ASSERT_TRUE(other_session.Connected());
    other_session.Send(Bytes{2, 'R', 'e', 'd', 0, 'O', 't', 'h', 'e', 'r', 0});
    EXPECT_TRUE(other_session.WaitForDisconnect());

    client.With(Str_Format("options -CL -IP 127.0.0.1 -SN arena -PL Blue -PORT %u", port)).Run();
    server.Finish();
}

TEST(Strangers, AFullServerTurnsTheNextClientAway) {
    ScriptTest server("server.wdl", R"(
        //@ fixture room.wmb
        //@ log Red joined
        //@ log Too many clients
        include <expect.wdl>;
        var dplay_maxclients = 1;
        function main() {
            level_load("room.wmb");
            diag("\nready");
            var go_on = 0;
            while (go_on == 0) { go_on = file_open_read("go_on.txt"); wait(1); }
            file_close(go_on);
            expect(num_clients, 1);
            sys_exit(NULL);
        })");
    const uint16_t port = FreeUdpPort();
    server.With(Str_Format("options -SV -SN Arena -PORT %u", port)).Start();
    ASSERT_TRUE(server.WaitForLog("ready"));
    BarePeer first(port), second(port);
    ASSERT_TRUE(first.Connected() && second.Connected());
    first.Send(Bytes{2, 'R', 'e', 'd', 0, 'A', 'r', 'e', 'n', 'a', 0});
    const std::optional<Bytes> answer = first.Receive();
    ASSERT_TRUE(answer && !answer->empty());
    EXPECT_EQ((*answer)[0], kJoinAnswer);
    second.Send(Bytes{2, 'B', 'l', 'u', 'e', 0, 'A', 'r', 'e', 'n', 'a', 0});
    EXPECT_TRUE(second.WaitForDisconnect());
    // Only now may the server end: a slow test must not find it gone.
    server.folder.Write("go_on.txt", "");
    server.Finish();
}

}  // namespace
}  // namespace tesmar

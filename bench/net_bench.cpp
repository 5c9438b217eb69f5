// What a server frame costs as the entities that move grow in number, what it sends for each of them, and what a client
// spends on applying it.
#include "base/text.h"
#include "core/files/files.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "net/session.h"
#include "net/transport.h"
#include "support/bench.h"
#include "support/level_builder.h"
#include "support/model_builder.h"
#include "world/entity/entity_pool.h"
#include "world/entity/lifecycle.h"
#include "world/level/level.h"
#include "world/world.h"

namespace tesmar {
namespace {

/// A network with one client, which joins at the first poll; it takes every packet and counts its bytes.
class CountingTransport final : public net::NetTransport {
public:
    bool Init() override { return true; }
    void Close() override {}
    bool Host(uint16_t, int, uint32_t) override { return true; }
    // Joining fails because this transport only ever plays the host's side.
    bool Join(uint16_t, const std::string&, uint32_t, uint32_t) override { return false; }
    // Every packet is counted, but copied only while recording, so the timed server frames don't
    // pay for the copies.
    void Send(int32_t, ByteSpan packet, bool) override {
        bytes += packet.size();
        ++packets;
        if (recording) sent.emplace_back(packet.begin(), packet.end());
    }
    void Flush() override {}
    void DropPeer(int32_t) override {}
    void Poll(const net::TransportEvents& events) override {
        // After the leading byte come two strings, each ended by a zero; the second is the session
        // name that main sets.
        constexpr uint8_t kJoin[] = {2, 'R', 'e', 'd', 0, 'b', 'e', 'n', 'c', 'h', 0};
        // The exchange marks the client as joined before the packet is delivered, so the join goes
        // out once however often the network polls.
        if (!std::exchange(joined, true)) events.receive(kClient, kJoin);
        // The queue is emptied before delivery: each packet arrives once, and one queued meanwhile
        // waits for the next poll.
        for (const Bytes& packet : std::exchange(arriving, {})) events.receive(kClient, packet);
    }
    double Latency() override { return 0; }

    static constexpr int32_t kClient = 7;
    size_t bytes = 0, packets = 0;
    bool joined = false;
    std::vector<Bytes> arriving;  ///< From the other end, at the next poll.
    bool recording = false;
    std::vector<Bytes> sent;  ///< What went out while recording.
};

// Doesn't own the transport, which main hands to the network. It must be set before any of the
// functions below run.
CountingTransport* counter = nullptr;

// Each measurement loads the level again before it adds its own cubes.
void Fill(int entities) {
    if (!Level_Load("rooms.wmb")) std::abort();
    for (int i = 0; i < entities; ++i) {
        // The remainders spread the cubes over x from -450 to 449 and y from -200 to 199. Cube 100
        // lands at x = 700 - 450 = 250 and y = 1300 % 400 - 200 = -100.
        Ent_CreateCore(
            {.file = "cube.mdl",
             .position = {Var_FromInt(i * 7 % 900 - 450), Var_FromInt(i * 13 % 400 - 200), Var_FromInt(64)}});
    }
}

void ServerFrame(bool move) {
    // With move false the condition fails at once, and no entity is touched.
    for (ENTITY* entity = Ent_Next(nullptr); move && entity; entity = Ent_Next(entity)) {
        entity->pos.x += kVarOne;
        entity->angle.pan += kVarOne;
    }
    // The entities are updated after they were moved and before the server sends its frame, with
    // incoming packets handled in between.
    World_UpdateEntities();
    net::Net_ParseServer();
    net::Net_ServerFrame();
}

constexpr int kFrames = 20;

bench::Timing TimeFrames(int entities, const char* kind = "") {
    Fill(entities);
    // One frame runs before the counter is cleared, so what the server sends first about the new
    // cubes stays out of the figure.
    ServerFrame(true);
    counter->bytes = 0;
    constexpr int kRuns = 5;
    const double seconds = bench::Seconds(
        [] {
            for (int frame = 0; frame < kFrames; ++frame) ServerFrame(true);
        },
        kRuns);
    // The bytes add up over all runs, so the divisor needs the same kRuns that Seconds is given: 5
    // runs of 20 frames with 4000 entities make 400,000 updates.
    const double updates = double{kRuns} * kFrames * entities;
    bench::ReportFigure(Str_Format("bytes for each moving entity and update, %d%s entities", entities, kind),
                        static_cast<double>(counter->bytes) / updates, "bytes");
    return {Str_Format("%d server frames of %d moving%s entities", kFrames, entities, kind), seconds};
}

/// The client asks for the level again, as a joiner does, and gets every entity in full.
bench::Timing TimeLevelContent(int entities) {
    Fill(entities);
    // The request is a leading byte, the name of the current level and a closing zero. It is built
    // after Fill, which loads that level.
    Bytes request = {9};
    for (const char character : std::string_view(engine_texts.level_name)) request.push_back(character);
    request.push_back(0);
    counter->bytes = 0;
    const double seconds = bench::Seconds([&] {
        // Queued again in every run, because a poll takes the queue with it.
        counter->arriving.push_back(request);
        net::Net_ParseServer();
    });
    // The 5 must match the number of runs that Seconds makes when it is given none.
    bench::ReportFigure(Str_Format("bytes of the level content of %d entities", entities),
                        static_cast<double>(counter->bytes) / 5, "bytes");
    return {Str_Format("level content of %d entities for a joiner", entities), seconds};
}

void MeasureRest(int entities) {
    Fill(entities);
    // Three frames without movement let the server finish with the new cubes before the count
    // starts. The figure is the total of all the frames, not a share for each entity.
    for (int frame = 0; frame < 3; ++frame) ServerFrame(false);
    counter->bytes = 0;
    for (int frame = 0; frame < kFrames; ++frame) ServerFrame(false);
    bench::ReportFigure(Str_Format("bytes of %d frames of %d resting entities", kFrames, entities),
                        static_cast<double>(counter->bytes), "bytes");
}

/// What a server sent a joining client of its level, and then in each of its frames.
struct Recording {
    // Kept so that TimeClient can tell whether the content arrived in full.
    int entities;
    std::vector<Bytes> content;
    std::vector<std::vector<Bytes>> frames;
};

Recording Record(int entities) {
    Fill(entities);
    // Sends the new cubes before recording starts, so that they don't mix with the content.
    ServerFrame(true);
    Recording recording{.entities = entities, .content = {}, .frames = {}};
    counter->recording = true;
    Bytes request = {9};
    for (const char character : std::string_view(engine_texts.level_name)) request.push_back(character);
    request.push_back(0);
    // Drops anything left from earlier, so that the content holds just the answer to this request.
    counter->sent.clear();
    counter->arriving.push_back(request);
    net::Net_ParseServer();
    recording.content = std::exchange(counter->sent, {});
    for (int frame = 0; frame < kFrames; ++frame) {
        ServerFrame(true);
        // Taking the list after every frame keeps the packets of one frame together and leaves it
        // empty for the next.
        recording.frames.push_back(std::exchange(counter->sent, {}));
    }
    counter->recording = false;
    return recording;
}

/// A client frame that applies what arrived, after the frame's own placement.
void ClientFrame(std::vector<Bytes> packets) {
    // The packets come by value because the poll consumes them, while the recording is played
    // again in each run.
    counter->arriving = std::move(packets);
    World_UpdateEntities();
    net::Net_ClientFrame();
}

/// A client that has the level's content applies the server's frames.
bench::Timing TimeClient(const Recording& recording) {
    if (!Level_Load("rooms.wmb")) std::abort();
    // The content is applied before the timing starts, and the count is checked after it: with
    // entities missing, the frames would have less to update and look cheap.
    ClientFrame(recording.content);
    if (Ent_Count() < static_cast<uint32_t>(recording.entities)) std::abort();
    const double seconds = bench::Seconds([&] {
        for (const std::vector<Bytes>& frame : recording.frames) ClientFrame(frame);
    });
    return {Str_Format("a client applies %d server frames of %d moving entities", kFrames, recording.entities),
            seconds};
}

}  // namespace
}  // namespace tesmar

int main() {
    using namespace tesmar;
    engine_state.video = false;
    Res_Init();
    if (!EngVar_RegisterAll() || !World_Open(64)) return 1;
    // Leaves room for the 4000 cubes of the largest fill and for entities beyond them.
    ev::max_entities = Var_FromInt(4100);
    ev::time_step = kVarOne;
    ev::dplay_pingrate = Var_FromInt(1000);  // time stamps would blur the bytes of the entities
    Bytes cube = ModelBuilder::Cube().Build(), rooms = LevelBuilder::TwoRooms().Build();
    Res_AddBuffer("cube.mdl", cube.data(), cube.size());
    Res_AddBuffer("rooms.wmb", rooms.data(), rooms.size());

    auto transport = std::make_unique<CountingTransport>();
    // Has to be taken before the move below, which leaves the unique_ptr empty.
    counter = transport.get();
    net::Net_BindTransport(std::move(transport));
    engine_state.net_mode = kNetServer;
    Str_Copy(engine_texts.session_name, "bench");
    if (!net::Session_Start()) return 1;
    // This parse lets the transport deliver its join. If no client is counted yet, a second parse
    // follows, and without a client after that there is nothing to measure.
    net::Net_ParseServer();
    if (ev::num_clients == 0 && (net::Net_ParseServer(), ev::num_clients == 0)) return 1;

    // Ten times the entities may cost up to eleven times as much.
    bench::Report(TimeFrames(4000), TimeFrames(400), 11);
    MeasureRest(4000);
    bench::Report(TimeLevelContent(4000), TimeLevelContent(400));
    ev::dplay_encrypt = kVarOne;
    bench::Report(TimeFrames(4000, ", packed"), TimeFrames(400, ", packed"));
    ev::dplay_encrypt = 0;

    // Both recordings are made while this process is still the server; the mode changes only
    // afterwards.
    const Recording many = Record(4000), few = Record(400);
    engine_state.net_mode = kNetClient;
    bench::Report(TimeClient(many), TimeClient(few));
    // The session was started as a server, so the mode goes back before it is closed.
    engine_state.net_mode = kNetServer;
    net::Session_Disconnect();
}

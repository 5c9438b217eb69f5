// What the session code shares between its files. Nothing outside net/ includes this.
#pragma once

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/bytes.h"
#include "net/wire/batch.h"
#include "net/wire/messages.h"
#include "net/wire/packing.h"

namespace tesmar {
struct ENTITY;
struct STRING;
}  // namespace tesmar

namespace tesmar::net {

/// A server's record of one client.
struct ClientRecord {
    enum : uint32_t { kActive = 0x1, kJoining = 0x2, kDisconnected = 0x4 };
    std::string name;  ///< At most 31 characters.
    int32_t id = 0;    ///< The peer; 0 for the local player of a server that plays too.
    uint32_t flags = 0;
    float last_heard = 0;

    bool Active() const { return flags & kActive; }
};

/// A received packet, whole, with who sent it: 0 is the server.
struct Packet {
    int32_t sender;
    Bytes bytes;
};

/// The network flags of the server step; kMotionNoted says that an entity moved since the last time stamp went out.
enum : uint32_t {
    kUpdateDue = 0x80,
    kSendNowPending = 0x200,
    kStampDue = 0x400,
    kRateWindow = 0x800,
    kMotionNoted = 0x1000,
};

struct NetState {
    std::vector<ClientRecord> clients;  ///< The records ever used; never more than `capacity`.
    size_t capacity = 0;
    bool has_table = false;
    int current_client = -1;  ///< The record that joined last.
    /// The connections that the transport has seen end. Their packets still queued may be handled while their record
    /// waits to leave, but may neither revive the record nor make one.
    std::unordered_set<int32_t> ended;

    double session_time = 0;  ///< Seconds, on the server's clock.
    /// The clock of the trace and of its correction toward the session time; entities are smoothed on `server_time`.
    double client_clock = 0;
    /// Client: the server's time now, reckoned from its time stamps, on which what the server sends is smoothed.
    double server_time = 0;
    double frame_server_time = 0;  ///< Client: `server_time` at the client's last step.
    double step_into_frame = 0;    ///< Client: how far into its frame, in seconds, the last client step came.
    uint32_t packets_read = 0;     ///< Counts the packets decoded, so that a message can tell whether it shares one.
    uint32_t stamp_packet = 0;     ///< Client: the packet that brought the last time stamp.
    uint32_t frame_count = 0;
    uint32_t flags = 0;
    var update_timer = 0, stamp_timer = 0;
    float last_stamp = 0, previous_stamp = 0;
    bool level_requested = false;
    std::optional<double> ping_sent;

    std::deque<Packet> queue;  ///< Server: from the clients. Client: from the server.
    size_t queued_bytes = 0;

    uint32_t reliable_sent = 0, unreliable_sent = 0, received = 0;
    std::optional<float> stats_time;
    CompressionStats compression;

    STRING* last_string = nullptr;
};

NetState& Net();

/// The messages for the clients, and on a pure client those for the server.
OutgoingBatch& Net_ToClients();
OutgoingBatch& Net_ToServer();

/// Wire options and packing key as this machine has them.
WireOptions Net_WireOptions();

/// Writes a trace line when DPLAY_DIAG asks for them.
void Net_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Decodes the queued packets in the order they came, giving each message and its sender to `handle`. Where `handle`
/// answers false (this machine left the session, or the engine is aborting), the rest of that packet is dropped and
/// later packets stay queued. A client traces the kind of every message it reads.
template <class Handler>
void Net_DrainQueue(Receiver receiver, Handler handle) {
    NetState& net = Net();
    while (!net.queue.empty()) {
        const Packet packet = std::move(net.queue.front());
        net.queue.pop_front();
        net.queued_bytes -= std::min(net.queued_bytes, packet.bytes.size());
        ++net.packets_read;
        MsgReader reader(packet.bytes);
        const WireOptions options = Net_WireOptions();
        while (reader.Available()) {
            const uint8_t kind = reader.PeekByte();
            if (receiver == Receiver::kClient && kind != 0) Net_Log("|%.2x", kind);
            const std::optional<Message> message = Msg_Decode(reader, receiver, options);
            if (!message) break;
            if (!handle(packet.sender, *message)) return;
        }
    }
}

PackingKey Net_PackingKey();

/// Whether the engine is a server, a pure client, or in any session.
bool Net_IsServer();
bool Net_IsClient();
bool Net_InSession();

/// The packet size that DPLAY_PACKETSIZE sets.
size_t Net_PacketSize();

/// Appends a message to the clients' batch, aimed at `target` (0 for all) with those flags.
void Net_ToClient(int32_t target, int32_t flags, const Message& message);
/// Appends a message to the server's batch.
void Net_ToServerMsg(int32_t flags, const Message& message);

/// The entity id that goes on the wire: the complement for a local entity.
int16_t Net_EntityId(const ENTITY& entity);
/// The global entity of a received id, or null.
ENTITY* Net_GlobalEntity(int32_t id);

/// Calls a script's event function with a type, an argument and a client id, as the handlers of on_server and
/// on_client want them.
void Net_CallEvent(void* function, int32_t event, var argument, int32_t id);

/// The active client record of an id, or null.
ClientRecord* Client_FindById(int32_t id);
/// The record of a message's sender, revived with join events if it had gone, with its last-heard time refreshed.
ClientRecord* Client_FromSender(int32_t sender);
/// The leave events of an active record, which then is inactive.
void Client_Leave(ClientRecord& record);
/// The transport has lost the peer; the next server step lets it leave.
void Client_Disconnected(int32_t peer);
/// Sets num_clients, and lets disconnected clients leave.
void Client_CountAndLeave();
void Client_HandleJoin(int32_t sender, const JoinMsg& join);
void Client_HandleJoinAnswer(const JoinAnswerMsg& answer);

/// Sends what both batches hold, and has the transport send it at once.
void Net_FlushNow();

/// A server announces a new entity, made by a script or for a client, and sends it in full at the end of the frame.
void Net_SendCreate(ENTITY& entity, void* function, int32_t client);

/// A pure client's script has removed a placeholder: the entity that the server makes for its request is removed too.
void Net_WithdrawCreation(const ENTITY& placeholder);

/// Appends a received packet to the receive queue, unpacked if the session packs.
void Net_OnReceive(int32_t peer, ByteSpan packet);

}  // namespace tesmar::net

// Packets: the two outgoing batches, the one entry for what leaves, the receive queue, traffic statistics and traces.
#include <cstdarg>
#include <cstdio>

#include "base/lzss.h"
#include "base/path.h"
#include "base/text.h"
#include "core/diag/log.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "net/net_state.h"
#include "net/session.h"
#include "net/transport.h"
#include "script/function.h"
#include "script/run/calls.h"
#include "world/entity/entity_pool.h"

namespace tesmar::net {
namespace {

/// A server that receives more than this in one frame stops polling until it has parsed it; ENet keeps the rest.
constexpr size_t kQueueLimit = 4 * kLargestPacket;

/// DPLAY_UNRELIABLE above 0 makes every packet unreliable, below 0 every one reliable.
bool Reliable(int32_t flags) {
    if (ev::dplay_unreliable > 0) return false;
    return ev::dplay_unreliable < 0 || (flags & kReliable);
}

// Peer 0 means the server on a pure client, but every active remote client on a server. Without a
// transport or a session the packet is dropped and not counted. The counters take the bytes once
// per recipient: 100 bytes to three clients add 300.
void Net_Send(int32_t peer, ByteSpan packet, int32_t flags) {
    NetTransport* transport = Net_Transport();
    if (!transport || !Net_InSession()) return;
    const bool reliable = Reliable(flags);
    uint32_t& counter = reliable ? Net().reliable_sent : Net().unreliable_sent;
    if (peer != 0 || !Net_IsServer()) {
        transport->Send(peer, packet, reliable);
        counter += static_cast<uint32_t>(packet.size());
        return;
    }
    // Every client that has joined, and no connection that has not: a stranger hears nothing of the game.
    for (const ClientRecord& record : Net().clients) {
        // Id 0 is the server's own player, who has no connection to send to.
        if (!record.Active() || record.id == 0) continue;
        transport->Send(record.id, packet, reliable);
        counter += static_cast<uint32_t>(packet.size());
    }
}

// Both batches end up here when they flush, so packing is applied to a whole packet and not to
// single messages. The compression figures leave out the two bytes that packing adds to the
// compressed data.
void FlushPacket(int32_t peer, int32_t flags, ByteSpan raw) {
    if (ev::dplay_encrypt == 0) return Net_Send(peer, raw, flags);
    const Bytes packet = Packing_Pack(raw, Net_PackingKey());
    Net_Send(peer, packet, flags);
    Net().compression.Add(packet.size() - 2, raw.size());
    ev::dplay_compression = Var_FromFloat(Net().compression.Percent());
}

OutgoingBatch to_clients(FlushPacket);
OutgoingBatch to_server([](int32_t, int32_t flags, ByteSpan raw) { FlushPacket(0, flags, raw); });

TransportEvents Receivers() { return {Net_OnReceive, Client_Disconnected}; }

}  // namespace

OutgoingBatch& Net_ToClients() { return to_clients; }
OutgoingBatch& Net_ToServer() { return to_server; }

WireOptions Net_WireOptions() { return {.wide_positions = ev::pos_resolution > 0}; }

// The key depends on the size of the script code, so both ends need the same setting and equally
// large scripts to derive the same key.
PackingKey Net_PackingKey() { return {ev::dplay_encrypt, Script_CodeSize()}; }

size_t Net_PacketSize() {
    // A batch leaves once it has reached the packet size, so a packet can be one message longer. Above this, a
    // packet, packed or not, could outgrow what a peer takes, and would be lost whole.
    constexpr int kLargestSetting = 64 * 1024;
    static_assert(Lzss_EncodeBound(kLargestSetting + kLongestMessage) + 2 <= kLargestPacket);
    // The clamp comes before the cast, since a negative setting would turn into a huge size. A
    // setting of 0 gives 1, and 100000 gives 65536.
    return static_cast<size_t>(std::clamp(Var_ToInt(ev::dplay_packetsize), 1, kLargestSetting));
}

void Net_ToClient(int32_t target, int32_t flags, const Message& message) {
    // Aiming comes first, because the writer appends to the batch for whatever target it has at
    // that moment.
    to_clients.Aim(target, flags, Net_PacketSize());
    Msg_Encode(to_clients.Writer(), message, Net_WireOptions());
}

void Net_ToServerMsg(int32_t flags, const Message& message) {
    to_server.Aim(0, flags, Net_PacketSize());
    Msg_Encode(to_server.Writer(), message, Net_WireOptions());
}

void Net_FlushNow() {
    to_clients.Flush();
    to_server.Flush();
    // Comes last, so that the packets the two batches have just handed over go out with it.
    if (NetTransport* transport = Net_Transport(); transport && Net_InSession()) transport->Flush();
}

// A packet that cannot be unpacked is dropped and counted nowhere.
void Net_OnReceive(int32_t peer, ByteSpan packet) {
    NetState& net = Net();
    if (ev::dplay_encrypt != 0) {
        std::optional<Bytes> raw = Packing_Unpack(packet, Net_PackingKey());
        if (!raw) return;
        net.compression.Add(packet.size() - 2, raw->size());
        ev::dplay_compression = Var_FromFloat(net.compression.Percent());
        // The size is added before the move empties the buffer. It is the unpacked size, which
        // Net_DrainQueue subtracts again.
        net.queued_bytes += raw->size();
        net.queue.push_back({peer, std::move(*raw)});
    } else {
        net.queued_bytes += packet.size();
        net.queue.push_back({peer, Bytes(packet.begin(), packet.end())});
    }
    net.received += static_cast<uint32_t>(packet.size());
}

void Net_Poll() {
    NetTransport* transport = Net_Transport();
    // The limit is checked only before polling, so a single poll may still take the queue beyond
    // it.
    if (!transport || !Net_InSession() || Net().queued_bytes >= kQueueLimit) return;
    transport->Poll(Receivers());
}

void Net_UpdateStats() {
    if (!Net_InSession()) return;
    NetState& net = Net();
    const float now = Var_ToFloat(ev::total_ticks);
    // The first call only starts the interval.
    if (!net.stats_time) net.stats_time = now;
    constexpr float kInterval = 8;  // half a second
    if (now - *net.stats_time <= kInterval) return;
    // Sixteen ticks make a second: 5000 bytes in 10 ticks are 0.625 seconds, or 8000 bytes per
    // second.
    const double seconds = (now - *net.stats_time) * 0.0625;
    ev::dplay_bpsreliable = Var_FromFloat(net.reliable_sent / seconds);
    ev::dplay_bpsunreliable = Var_FromFloat(net.unreliable_sent / seconds);
    ev::dplay_bps = Var_FromFloat(net.received / seconds);
    net.reliable_sent = net.unreliable_sent = net.received = 0;
    net.stats_time = now;
    const double latency = Net_Transport() ? Net_Transport()->Latency() : 0;
    // A running average that damps jumps: after 100, a measured 50 gives 90.
    ev::dplay_latency = Var_FromFloat(0.8 * Var_ToFloat(ev::dplay_latency) + 0.2 * latency);
}

void Net_ClearBuffers() {
    to_clients.Discard();
    if (Net_IsClient()) {
        Net().queue.clear();
        // Reset together with the queue, since a leftover count could keep Net_Poll from ever
        // polling again.
        Net().queued_bytes = 0;
    }
}

void Net_Log(const char* format, ...) {
    if (ev::dplay_diag == 0 || !Net_InSession()) return;
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    // The finished line is passed as an argument, so that a percent sign in a player's name is not
    // read as a format.
    Diag_Printf("%s", line);
}

int16_t Net_EntityId(const ENTITY& entity) {
    const auto id = static_cast<int32_t>(Handle_Index(entity.handle));
    const int32_t clamped = std::min(id, 32767);
    // The sign tells local from global. The complement keeps index 0 distinct, as -1, and 5
    // becomes -6; the clamp before it makes both forms fit 16 bits.
    return static_cast<int16_t>((entity.eflags & EntState::LOCAL) ? ~clamped : clamped);
}

ENTITY* Net_GlobalEntity(int32_t id) {
    // Refuses the negative ids of local entities, and indices too large for a handle, before the
    // cast to unsigned.
    if (id < 0 || id > static_cast<int32_t>(kHandleIndexMask)) return nullptr;
    ENTITY* entity = Obj_Find(Handle_Make(ObjectKind::kEntity, static_cast<uint32_t>(id)));
    return entity && !Ent_IsRemoved(*entity) ? entity : nullptr;
}

void Net_CallEvent(void* function, int32_t event, var argument, int32_t id) {
    // Without an event function nothing is called.
    if (function) Script_CallEvent(function, Var_FromInt(event), argument, id);
}

}  // namespace tesmar::net

// The transport over ENet: channel 0, one flush after every send so that a packet leaves at once, and a table from
// our peer ids to ENet's peers.
#include <winsock2.h>

#include <enet/enet.h>
#include <enet/time.h>
#include <windows.h>

#include <algorithm>
#include <unordered_map>

#include "net/transport.h"
#include "net/wire/batch.h"
#include "net/wire/packing.h"

namespace tesmar::net {
namespace {

constexpr int kChannels = 2;
/// What ENet may hold for one peer before it gives up on it.
constexpr size_t kLargestWaitingData = 4 * kLargestPacket;

class EnetTransport final : public NetTransport {
public:
    ~EnetTransport() override { Close(); }

    bool Init() override {
        Close();
        latency_sum_ = 0;
        latency_samples_ = 0;
        initialised_ = enet_initialize() == 0;
        return initialised_;
    }

    void Close() override {
        if (server_) SayGoodbye();
        DestroyHost();
        if (std::exchange(initialised_, false)) enet_deinitialize();
    }

    bool Host(uint16_t port, int peer_limit, uint32_t bandwidth) override {
        const ENetAddress address{ENET_HOST_ANY, port};
        host_ = enet_host_create(&address, static_cast<size_t>(peer_limit), kChannels, bandwidth, bandwidth);
        Limit();
        return host_ != nullptr;
    }

    bool Join(uint16_t port, const std::string& name, uint32_t bandwidth, uint32_t wait_ms) override {
        host_ = enet_host_create(nullptr, 1, kChannels, bandwidth, bandwidth);
        if (!host_) return false;
        Limit();
        ENetAddress address{0, port};
        bool connected = false;
        if (enet_address_set_host(&address, name.empty() ? "localhost" : name.c_str()) == 0 &&
            (server_ = enet_host_connect(host_, &address, kChannels, 0)) != nullptr) {
            ServiceFor(wait_ms, [&](const ENetEvent& event) {
                connected = event.type == ENET_EVENT_TYPE_CONNECT;
                return connected || event.type == ENET_EVENT_TYPE_DISCONNECT;
            });
        }
        if (connected) {
            Tune(*server_);
            return true;
        }
        DestroyHost();
        return false;
    }

    void Send(int32_t peer, ByteSpan bytes, bool reliable) override {
        if (!host_) return;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (!packet) return;
        ENetPeer* target = peer != 0 ? Find(peer) : server_;
        if (!target) return enet_packet_destroy(packet);
        latency_sum_ += target->roundTripTime;
        ++latency_samples_;
        if (enet_peer_send(target, 0, packet) < 0) enet_packet_destroy(packet);
    }

    void Flush() override {
        if (host_) enet_host_flush(host_);
    }

    void DropPeer(int32_t peer) override {
        if (ENetPeer* target = server_ ? nullptr : Find(peer)) enet_peer_disconnect(target, 0);
    }

    void Poll(const TransportEvents& events) override {
        ENetEvent event;
        if (host_) {
            for (size_t i = 0; i < host_->peerCount; ++i) BoundResends(host_->peers[i]);
        }
        while (host_ && enet_host_service(host_, &event, 0) > 0) {
            switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    Name(event.peer);
                    Tune(*event.peer);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT: {
                    const int32_t id = IdOf(event.peer);
                    peers_.erase(id);
                    event.peer->data = nullptr;
                    if (event.peer == server_) server_ = nullptr;
                    events.disconnect(id);
                    break;
                }
                case ENET_EVENT_TYPE_RECEIVE: {
                    const int32_t id = event.peer == server_ ? 0 : Name(event.peer);
                    const ByteSpan packet(event.packet->data, event.packet->dataLength);
                    events.receive(id, packet);
                    enet_packet_destroy(event.packet);
                    break;
                }
                default: break;
            }
        }
    }

    double Latency() override {
        if (latency_samples_ == 0) return 0;
        const double mean = latency_sum_ / latency_samples_;
        latency_sum_ = mean;
        latency_samples_ = 1;
        return mean;
    }

private:
    /// Lets what is still on its way to the server arrive, lost packets sent again, before the disconnect; a server
    /// that does not answer within a second is left.
    void SayGoodbye() {
        constexpr uint32_t kLongestGoodbye = 1000;
        enet_peer_disconnect_later(server_, 0);
        ServiceFor(kLongestGoodbye, [&](const ENetEvent& event) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            return event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == server_;
        });
    }

    /// Services the host for up to `wait_ms`, handing each event to `done` until it returns true. ENet sends a lost
    /// datagram again only while it is serviced, and one long call would sleep in the socket until something arrived,
    /// so the calls are short.
    template <typename Done>
    void ServiceFor(uint32_t wait_ms, Done done) {
        constexpr uint32_t kSlice = 10;
        const DWORD start = GetTickCount();
        ENetEvent event;
        for (uint32_t waited = 0; waited < wait_ms; waited = GetTickCount() - start) {
            const int result = enet_host_service(host_, &event, std::min(kSlice, wait_ms - waited));
            if (result < 0 || (result > 0 && done(event))) return;
        }
    }

    /// ENet narrows a peer's window for reliable data whenever a round trip takes longer than the last ones did. On a
    /// link whose delay varies, that is nearly always, and the window shrinks to one datagram, which a lost packet then
    /// holds for as long as it waits to be sent again: the session stalls while the queue behind it grows.
    ///
    /// ENet also drops a peer whose oldest reliable packet has gone unanswered through six sends and five seconds. With
    /// a fifth of the datagrams lost each way, six sends in a row fail about once in 450, so a peer that is there is
    /// dropped within minutes: the peer goes only after half a minute in which nothing it was sent is answered.
    static void Tune(ENetPeer& peer) {
        constexpr enet_uint32 kNoLimitOfSends = ~enet_uint32{0};
        constexpr enet_uint32 kSilence = 30000;  // milliseconds
        enet_peer_throttle_configure(&peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION,
                                     0);
        enet_peer_timeout(&peer, kNoLimitOfSends, kSilence, kSilence);
    }

    /// ENet doubles a reliable packet's wait for its acknowledgement after every loss, without end: after four losses
    /// in a row it waits sixteen times as long as at first, twenty seconds and more on a slow link, and every packet
    /// behind it on the channel waits with it. No wait here is longer than twice the first.
    static void BoundResends(ENetPeer& peer) {
        ENetList& sent = peer.sentReliableCommands;
        if (enet_list_empty(&sent)) return;
        const enet_uint32 ceiling = 2 * (peer.roundTripTime + 4 * peer.roundTripTimeVariance);
        for (ENetListIterator at = enet_list_begin(&sent); at != enet_list_end(&sent); at = enet_list_next(at)) {
            ENetOutgoingCommand& command = *reinterpret_cast<ENetOutgoingCommand*>(at);
            if (command.roundTripTimeout <= ceiling) continue;
            command.roundTripTimeout = ceiling;
            const enet_uint32 due = command.sentTime + ceiling;
            if (ENET_TIME_LESS(due, peer.nextTimeout)) peer.nextTimeout = due;
        }
    }

    /// Keeps a peer from sending or piling up more than a receive queue can take.
    void Limit() {
        if (!host_) return;
        host_->maximumPacketSize = kLargestPacket;
        host_->maximumWaitingData = kLargestWaitingData;
    }

    void DestroyHost() {
        if (host_) enet_host_destroy(host_);
        host_ = nullptr;
        server_ = nullptr;
        peers_.clear();
    }

    static int32_t IdOf(const ENetPeer* peer) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(peer->data)); }

    /// The peer's id, given on first contact.
    int32_t Name(ENetPeer* peer) {
        if (peer == server_) return 0;
        if (const int32_t id = IdOf(peer)) return id;
        do {
            next_id_ = next_id_ >= 0x7FFFFFFE ? 1 : next_id_ + 1;
        } while (next_id_ == kKeepTarget || peers_.contains(next_id_));
        peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(next_id_));
        peers_[next_id_] = peer;
        return next_id_;
    }

    ENetPeer* Find(int32_t id) const {
        const auto found = peers_.find(id);
        return found == peers_.end() ? nullptr : found->second;
    }

    ENetHost* host_ = nullptr;
    ENetPeer* server_ = nullptr;
    std::unordered_map<int32_t, ENetPeer*> peers_;
    int32_t next_id_ = 0;
    bool initialised_ = false;
    double latency_sum_ = 0;
    uint32_t latency_samples_ = 0;
};

std::unique_ptr<NetTransport> bound;

}  // namespace

std::unique_ptr<NetTransport> Net_EnetTransport() { return std::make_unique<EnetTransport>(); }

void Net_BindTransport(std::unique_ptr<NetTransport> transport) { bound = std::move(transport); }

NetTransport* Net_Transport() { return bound.get(); }

void Sys_KeepAwake(bool on) { SetThreadExecutionState(on ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED : ES_CONTINUOUS); }

bool Net_LocalAddress(std::string& name, std::string& address) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
    char host[256] = "";
    const bool named = gethostname(host, sizeof host - 1) == 0;
    if (named) {
        name = host;
        const hostent* entry = gethostbyname(host);
        address = entry && entry->h_addr_list[0] ? inet_ntoa(*reinterpret_cast<in_addr*>(entry->h_addr_list[0])) : "";
    }
    WSACleanup();
    return named;
}

}  // namespace tesmar::net

/*
 * Plays a client at the level of raw ENet packets against a server on the same machine. The
 * constructor waits for the connection and sets peer_, which the other methods take as the sign of
 * a live link. ENet reports packets and hang-ups only while its host is serviced, so a disconnect
 * is noticed only inside Receive or WaitForDisconnect, which then clear peer_.
 */
#include "bare_peer.h"

#include <chrono>

namespace tesmar {
namespace {

using Clock = std::chrono::steady_clock;

// Stops at 0, since a deadline passed by 5 ms would otherwise turn into a wait of 4294967291 ms.
uint32_t Left(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

}  // namespace

BarePeer::BarePeer(uint16_t port) {
    enet_initialize();
    host_ = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress address{0, port};
    enet_address_set_host(&address, "127.0.0.1");
    ENetPeer* peer = enet_host_connect(host_, &address, 2, 0);
    ENetEvent event;
    if (peer && enet_host_service(host_, &event, 10000) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) peer_ = peer;
}

BarePeer::~BarePeer() {
    if (peer_) enet_peer_reset(peer_);
    enet_host_destroy(host_);
    enet_deinitialize();
}

void BarePeer::Send(ByteSpan bytes) {
    if (!peer_) return;
    enet_peer_send(peer_, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host_);
}

std::optional<Bytes> BarePeer::Receive(uint32_t ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    ENetEvent event;
    while (peer_ && enet_host_service(host_, &event, Left(end)) > 0) {
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            peer_ = nullptr;
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            // Copied first, because destroying the packet frees its data.
            Bytes packet(event.packet->data, event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
            return packet;
        }
    }
    return std::nullopt;
}

bool BarePeer::WaitForDisconnect(uint32_t ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    ENetEvent event;
    while (peer_ && Left(end) > 0) {
        if (enet_host_service(host_, &event, Left(end)) <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) peer_ = nullptr;
        // Packets that arrive during this wait are dropped, and a later Receive will not see them.
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    return peer_ == nullptr;
}

}  // namespace tesmar

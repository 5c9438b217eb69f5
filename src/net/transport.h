// The engine's one way onto the network: a table of operations that start-up binds, over ENet on a real machine.
//
// Peers are named by ids from a counter, never by pointers: an id that a script or a packet names is looked up, and an
// unknown one reaches nobody. The ids 0 (every client, or the server), -1 and the keep-target word are never given.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/bytes.h"

namespace tesmar::net {

struct TransportEvents {
    std::function<void(int32_t peer, ByteSpan packet)> receive;
    std::function<void(int32_t peer)> disconnect;
};

class NetTransport {
public:
    virtual ~NetTransport() = default;

    /// Forgets any host and the round trips; false if the network cannot be had.
    virtual bool Init() = 0;
    /// Says goodbye to the server, if this is a client, and closes the host.
    virtual void Close() = 0;
    /// Opens a server on `port` for `peer_limit` connections. `bandwidth` in bytes per second, 0 for no limit.
    virtual bool Host(uint16_t port, int peer_limit, uint32_t bandwidth) = 0;
    /// Connects to a server and waits up to `wait_ms` for it to answer; on failure nothing is left open.
    virtual bool Join(uint16_t port, const std::string& host, uint32_t bandwidth, uint32_t wait_ms) = 0;
    /// Queues a packet for a peer, or for 0 the server of a client. An unknown peer gets nothing.
    virtual void Send(int32_t peer, ByteSpan packet, bool reliable) = 0;
    /// Lets what has been sent leave now.
    virtual void Flush() = 0;
    /// Ends a peer's connection, on a server.
    virtual void DropPeer(int32_t peer) = 0;
    /// Hands every packet and every ended connection that has arrived to `events`.
    virtual void Poll(const TransportEvents& events) = 0;
    /// The mean round trip in milliseconds since the last call, averaged against that; 0 before any packet.
    virtual double Latency() = 0;
};

/// The transport over ENet.
std::unique_ptr<NetTransport> Net_EnetTransport();

/// Binds the transport for the engine's life; null unbinds.
void Net_BindTransport(std::unique_ptr<NetTransport> transport);

/// The bound transport, or null before start-up.
NetTransport* Net_Transport();

/// Asks Windows to keep the machine awake while a server runs.
void Sys_KeepAwake(bool on);

/// This machine's name and dotted address; an empty address when the name cannot be looked up. False without a name.
bool Net_LocalAddress(std::string& name, std::string& address);

}  // namespace tesmar::net

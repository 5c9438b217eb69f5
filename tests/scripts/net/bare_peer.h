// A peer that speaks to a server in raw packets, as a stranger on the network could.
#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <optional>

#include "base/bytes.h"

namespace tesmar {

class BarePeer {
public:
    /// Connects to a server on the loopback address; Connected() tells whether it answered.
    explicit BarePeer(uint16_t port);
    ~BarePeer();

    bool Connected() const { return peer_ != nullptr; }

    /// Sends one packet, reliably, and lets it leave.
    void Send(ByteSpan packet);

    /// The next packet from the server, waiting up to `ms`; nothing if none came or the server hung up.
    std::optional<Bytes> Receive(uint32_t ms = 10000);

    /// Whether the server ends the connection within `ms`.
    bool WaitForDisconnect(uint32_t ms = 10000);

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

}  // namespace tesmar

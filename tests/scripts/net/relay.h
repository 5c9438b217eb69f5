// A UDP relay on the loopback address for session tests: it forwards datagrams between clients and a server, drops
// some and holds others back for a while, as a poor network would.
#pragma once

#include <cstdint>
#include <memory>

namespace tesmar {

/// A UDP port that nobody holds at the moment, so that test runs beside each other do not meet.
uint16_t FreeUdpPort();

struct RelaySettings {
    uint16_t listen_port, server_port;
    int drop_percent = 20;
    int delay_ms = 40;  ///< Each datagram waits up to this long, so some overtake others.
    uint32_t seed = 1;
};

class Relay {
public:
    /// Starts relaying on a thread of its own.
    explicit Relay(const RelaySettings& settings);
    /// Stops it.
    ~Relay();

    /// Datagrams forwarded and dropped so far.
    int Forwarded() const;
    int Dropped() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tesmar

// A UDP relay on the loopback address for session tests: it forwards datagrams between clients and a server, drops
// some, doubles some and holds each back for a while, so that they overtake each other, as a poor network would.
#pragma once

#include <cstdint>
#include <memory>

namespace tesmar {

/// A UDP port that nobody holds at the moment, so that test runs beside each other do not meet.
uint16_t FreeUdpPort();

struct RelaySettings {
    uint16_t listen_port, server_port;
    int drop_percent = 20;
    int delay_ms = 20;   ///< How long a datagram waits on average,
    int jitter_ms = 20;  ///< give or take up to this much.
    int duplicate_percent = 0;
    int drop_first = 0;  ///< So many datagrams from the clients are lost before any other rule applies.
    uint32_t seed = 1;
};

class Relay {
public:
    /// Starts relaying on a thread of its own.
    explicit Relay(const RelaySettings& settings);
    /// Stops it.
    ~Relay();

    /// Drops every datagram from now on, as a cable that is pulled out.
    void Sever();

    /// Datagrams forwarded and dropped so far.
    int Forwarded() const;
    int Dropped() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tesmar

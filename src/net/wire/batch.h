// Messages on their way out: those for the same destination and reliability gather into one packet, which leaves when
// either changes, when it reaches the packet size, or when its owner flushes it.
#pragma once

#include <cstdint>
#include <functional>

#include "net/wire/message_buffer.h"

namespace tesmar::net {

/// Passed as the flags of Aim: send what is pending and keep the destination.
inline constexpr int32_t kKeepTarget = static_cast<int32_t>(0xAFFEAFFE);
/// The bit of the flags that asks for a reliable packet.
inline constexpr int32_t kReliable = 8;

class OutgoingBatch {
public:
    /// Sends one packet: `target` 0 is every client, or the server.
    using Send = std::function<void(int32_t target, int32_t flags, ByteSpan packet)>;

    explicit OutgoingBatch(Send send) : send_(std::move(send)) {}

    /// Names the destination and reliability of the next message. What is pending leaves first if either differs, or
    /// if it has reached `packet_size` bytes. With kKeepTarget it leaves and nothing else changes.
    void Aim(int32_t target, int32_t flags, size_t packet_size);

    /// Sends what is pending to its destination.
    void Flush();

    MsgWriter& Writer() { return pending_; }
    /// Whether nothing is pending: the next message opens a packet.
    bool Empty() const { return pending_.Empty(); }
    int32_t Target() const { return target_; }
    int32_t Flags() const { return flags_; }

    /// Drops what is pending, for a session that ends or a game that is loaded.
    void Discard() { pending_.Clear(); }

private:
    Send send_;
    MsgWriter pending_;
    int32_t target_ = -1, flags_ = -1;
};

}  // namespace tesmar::net

/*
 * Sends pending bytes before Aim stores a new destination, so they still leave under the old one;
 * `packet_size` is a threshold, not a cap.
 */
#include "net/wire/batch.h"

namespace tesmar::net {

void OutgoingBatch::Aim(int32_t target, int32_t flags, size_t packet_size) {
    if (flags == kKeepTarget) return Flush();
    if (!pending_.Empty() && (target != target_ || flags != flags_ || pending_.Size() >= packet_size)) Flush();
    target_ = target;
    flags_ = flags;
}

void OutgoingBatch::Flush() {
    if (pending_.Empty()) return;
    send_(target_, flags_ & kReliable, pending_.Data());
    pending_.Clear();
}

}  // namespace tesmar::net

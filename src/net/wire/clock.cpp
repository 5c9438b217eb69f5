#include "net/wire/clock.h"

namespace tesmar::net {

float Net_Extrapolation(const ClientClock& clock, float t1, float t0) {
    constexpr double kStale = 1.0;
    if (clock.now - clock.last_stamp > kStale || t1 <= t0) return 0;
    const auto known = [&](float t) { return t == clock.last_stamp || t == clock.previous_stamp; };
    if (!known(t1) && !known(t0)) return 0;
    return static_cast<float>((clock.now - t1) / (t1 - t0));
}

double Net_CorrectClock(double client_clock, double session_time) {
    const auto ahead = static_cast<float>(client_clock - session_time);
    if (ahead > 1 || ahead < -0.5f) return session_time;
    if (ahead > 0.5f || ahead < 0) return client_clock - 0.01 * ahead;
    return client_clock;
}

}  // namespace tesmar::net

#include "net/wire/clock.h"

#include <algorithm>

namespace tesmar::net {

float Net_Extrapolation(double now, float t1, float t0, float intervals) {
    if (t1 <= t0 || now <= t1) return 0;
    return std::min(static_cast<float>((now - t1) / (t1 - t0)), intervals);
}

double Net_ReckonServerTime(double reckoned, double stamp, double least) {
    const double ahead = reckoned - stamp;
    if (ahead <= 0 || ahead >= kServerRestart) return stamp;
    constexpr double kPull = 1.0 / 16;
    return std::max(reckoned - kPull * ahead, least);
}

double Net_CorrectClock(double client_clock, double session_time) {
    const auto ahead = static_cast<float>(client_clock - session_time);
    if (ahead > 1 || ahead < -0.5f) return session_time;
    if (ahead > 0.5f || ahead < 0) return client_clock - 0.01 * ahead;
    return client_clock;
}

}  // namespace tesmar::net

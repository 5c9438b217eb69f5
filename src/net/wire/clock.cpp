#include "net/wire/clock.h"

#include <algorithm>

namespace tesmar::net {

float Net_Extrapolation(double now, float t1, float t0) {
    if (t1 <= t0 || now <= t1) return 0;
    constexpr double kIntervals = 2;
    return static_cast<float>(std::min((now - t1) / (t1 - t0), kIntervals));
}

double Net_ReckonServerTime(double reckoned, double stamp) {
    const double ahead = reckoned - stamp;
    if (ahead <= 0 || ahead >= 1) return stamp;
    constexpr double kPull = 1.0 / 16;
    return reckoned - kPull * ahead;
}

double Net_CorrectClock(double client_clock, double session_time) {
    const auto ahead = static_cast<float>(client_clock - session_time);
    if (ahead > 1 || ahead < -0.5f) return session_time;
    if (ahead > 0.5f || ahead < 0) return client_clock - 0.01 * ahead;
    return client_clock;
}

}  // namespace tesmar::net

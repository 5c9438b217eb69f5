/*
 * Computes on the times passed in and keeps no state between calls.
 */
#include "net/wire/clock.h"

#include <algorithm>

namespace tesmar::net {

float Net_Extrapolation(double now, float t1, float t0, double held_up) {
    if (t1 <= t0 || now <= t1) return 0;
    constexpr double kIntervals = 2;
    const double interval = t1 - t0;
    // Samples at 1.0 and 1.5 read at 3.0 lie three intervals back: the result is 2, or 3 when
    // `held_up` is 0.5.
    return static_cast<float>(std::min((now - t1) / interval, kIntervals + std::min(kIntervals, held_up / interval)));
}

double Net_ReckonServerTime(double reckoned, double stamp, double least) {
    const double ahead = reckoned - stamp;
    if (ahead <= 0 || ahead >= kServerRestart) return stamp;
    constexpr double kPull = 1.0 / 16;
    // Reckoned 10.16 against a stamp of 10 gives 10.15, unless `least` is higher.
    return std::max(reckoned - kPull * ahead, least);
}

double Net_CorrectClock(double client_clock, double session_time) {
    const auto ahead = static_cast<float>(client_clock - session_time);
    if (ahead > 1 || ahead < -0.5f) return session_time;
    if (ahead > 0.5f || ahead < 0) return client_clock - 0.01 * ahead;
    return client_clock;
}

}  // namespace tesmar::net

// The arithmetic of a client's clock: how far to carry an entity past its last two samples, and how to pull the
// client's clock toward the server's.
#pragma once

namespace tesmar::net {

/// The two most recent time stamps of the server, and the client's own clock, in seconds.
struct ClientClock {
    double now;
    float last_stamp, previous_stamp;
};

/// How many sample intervals past the sample at `t1` the clock stands, for a pair of samples at `t1` and `t0`; 0 when
/// the samples are stale, out of order, or from stamps that the client no longer holds.
float Net_Extrapolation(const ClientClock& clock, float t1, float t0);

/// The client's clock after one frame's correction toward the session time: far off it snaps, somewhat ahead or any
/// amount behind it moves a hundredth of the way, and up to half a second ahead it stays.
double Net_CorrectClock(double client_clock, double session_time);

}  // namespace tesmar::net

// The arithmetic of a client's clock: how far to carry an entity past its last two samples, and how to pull the
// client's clock toward the server's.
#pragma once

namespace tesmar::net {

/// How many sample intervals past the sample at `t1` to carry a value sampled at `t0` and `t1`, at the time `now`; all
/// three on the server's clock as the client reckons it, in seconds. The value goes on at the speed between its samples
/// for as long as they lie apart, and as long again should the next sample be late; then it stands. Where the server
/// may be held up (`held_up`, seconds above 0), it goes on for that much longer, though for no more than two intervals
/// more. 0 for samples out of order, or for a time that stands before the last of them.
float Net_Extrapolation(double now, float t1, float t0, double held_up = 0);

/// How far a stamp may lie behind a client's reckoning of the server's time, or a sample behind the last one of its
/// history, before it is taken for a server whose clock started again; seconds.
inline constexpr double kServerRestart = 1;

/// The server's time now as a client reckons it, `reckoned`, after it reads a time stamp: never behind a stamp it has
/// read, and drawn a sixteenth of the way back toward one that shows it ahead, though never behind `least`, where it
/// stood as the frame began; so a stamp held up on its way slows it down a little and never turns it back. Ahead by
/// kServerRestart or more, it takes the stamp.
double Net_ReckonServerTime(double reckoned, double stamp, double least);

/// The client's clock after one frame's correction toward the session time: far off it snaps, somewhat ahead or any
/// amount behind it moves a hundredth of the way, and up to half a second ahead it stays.
double Net_CorrectClock(double client_clock, double session_time);

}  // namespace tesmar::net

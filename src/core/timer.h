// The application timer, and the profiling counters behind the time_ engine variables.
#pragma once

#include <cstdint>

namespace tesmar {

enum class TimerCommand {
    kReset,         ///< Application time starts again from 0.
    kStart,         ///< Goes on after a stop; the time spent stopped does not count.
    kStop,          ///< Freezes application time.
    kAdvance,       ///< Moves a stopped timer on by a tenth of a second.
    kAbsoluteTime,  ///< Reads the clock itself, stopped or not.
    kAppTime,       ///< Reads the time since the reset.
    kElapsedTime,   ///< Reads the time since this command was last given.
};

/// Carries out a command. The reading ones return seconds, the others 0.
double Timer_Command(TimerCommand command);

/// Seconds since the engine was opened.
inline double App_Time() { return Timer_Command(TimerCommand::kAppTime); }

/// Where the run of frames stands. The frame step keeps this.
struct FrameClock {
    int number = 0;         ///< Of the frames begun.
    bool first = false;     ///< Set during the first frame, once the game has been started.
    double started_at = 0;  ///< The application time at which this frame began.
    double duration = 0;    ///< Of the frame before, in seconds.

    /// Seconds since the frame timer last started a frame (a loading frame restarts it as it shows progress); 0 while
    /// none has begun.
    double Elapsed() const { return number > 0 ? App_Time() - started_at : 0; }
};

inline FrameClock frame_clock;

/// A time_ variable. Scripts see the first word; the other two use the rest of the variable's storage.
struct ProfileCounter {
    int32_t smoothed;     ///< Milliseconds, as a var.
    int32_t accumulated;  ///< Milliseconds of the current frame, as a var.
    uint32_t start;       ///< Application time in the same unit. It wraps; only differences are used.
};

/// Begins a stretch of work. `counter` is the address of a time_ engine variable's value.
void Profile_Start(int32_t* counter);

/// Adds the time since the start to this frame's sum, and returns the sum in milliseconds as a var.
int32_t Profile_Add(int32_t* counter);

/// Blends the last frame's sum into the visible value and begins the new frame's first stretch.
void Profile_Smooth(int32_t* counter);

}  // namespace tesmar

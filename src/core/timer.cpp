// The application timer keeps whole counts of the clock from the engine's first reading of it, and turns only those
// into seconds. Seconds since the machine started would lose their small steps the longer it has been up, whatever
// the precision of their conversion.
#include "core/timer.h"

#include <windows.h>

#include <mmsystem.h>

#include <optional>

namespace tesmar {
namespace {

/// A count as a double. GCC converts a 64-bit integer on the x87, SSE only 32-bit ones, so it goes in two halves.
double ToDouble(int64_t counts) {
    constexpr double kHighUnit = 2147483648.0;
    return static_cast<int32_t>(counts >> 31) * kHighUnit + static_cast<int32_t>(counts & 0x7FFFFFFF);
}

struct Clock {
    int64_t counts_per_second;
    bool has_counter;
};

const Clock& TheClock() {
    static const Clock clock = [] {
        LARGE_INTEGER frequency;
        if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) return Clock{frequency.QuadPart, true};
        return Clock{1000, false};
    }();
    return clock;
}

/// The performance counter, or without one the multimedia timer's milliseconds, which wrap after 49 days.
int64_t ReadCounter() {
    if (!TheClock().has_counter) return timeGetTime();
    LARGE_INTEGER counts;
    QueryPerformanceCounter(&counts);
    return counts.QuadPart;
}

/// Counts since the engine first read the clock.
int64_t ReadClock() {
    static const int64_t origin = ReadCounter();
    const int64_t counts = ReadCounter() - origin;
    return TheClock().has_counter ? counts : static_cast<uint32_t>(counts);
}

double Seconds(int64_t counts) { return ToDouble(counts) / ToDouble(TheClock().counts_per_second); }

struct Timer {
    int64_t base = 0;
    int64_t last_reading = 0;
    std::optional<int64_t> stopped_at;
} timer;

int64_t Now() { return timer.stopped_at ? *timer.stopped_at : ReadClock(); }

uint32_t ProfileClock() {
    constexpr double kVarMillisecondsPerSecond = 1.024e6;
    return static_cast<uint32_t>(static_cast<int64_t>(App_Time() * kVarMillisecondsPerSecond));
}

ProfileCounter& CounterAt(int32_t* value) { return *reinterpret_cast<ProfileCounter*>(value); }

}  // namespace

double Timer_Command(TimerCommand command) {
    switch (command) {
        case TimerCommand::kReset:
            timer.base = timer.last_reading = ReadClock();
            timer.stopped_at.reset();
            return 0;
        case TimerCommand::kStart:
            timer.last_reading = ReadClock();
            if (timer.stopped_at) timer.base += timer.last_reading - *timer.stopped_at;
            timer.stopped_at.reset();
            return 0;
        case TimerCommand::kStop:
            if (!timer.stopped_at) timer.stopped_at = timer.last_reading = ReadClock();
            return 0;
        case TimerCommand::kAdvance:
            if (timer.stopped_at) *timer.stopped_at += TheClock().counts_per_second / 10;
            return 0;
        case TimerCommand::kAbsoluteTime: return Seconds(ReadClock());
        case TimerCommand::kAppTime: return Seconds(Now() - timer.base);
        case TimerCommand::kElapsedTime: {
            const int64_t previous = timer.last_reading;
            timer.last_reading = Now();
            return Seconds(timer.last_reading - previous);
        }
    }
    return -1;
}

void Profile_Start(int32_t* counter) { CounterAt(counter).start = ProfileClock(); }

int32_t Profile_Add(int32_t* counter) {
    ProfileCounter& profile = CounterAt(counter);
    profile.accumulated = static_cast<int32_t>(profile.accumulated + (ProfileClock() - profile.start));
    return profile.accumulated;
}

void Profile_Smooth(int32_t* counter) {
    ProfileCounter& profile = CounterAt(counter);
    profile.smoothed = static_cast<int32_t>(profile.smoothed * 0.8 + profile.accumulated * 0.2);
    profile.accumulated = 0;
    Profile_Start(counter);
}

}  // namespace tesmar

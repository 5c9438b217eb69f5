// The application timer counts in doubles from the moment the engine opens, so it stays exact on a machine that has
// been up for weeks.
#include "core/timer.h"

#include <windows.h>

#include <mmsystem.h>

#include <optional>

namespace tesmar {
namespace {

struct Timer {
    double base = 0;
    double last_reading = 0;
    std::optional<double> stopped_at;
} timer;

double ReadClock() {
    static const double frequency = [] {
        LARGE_INTEGER counts_per_second;
        return QueryPerformanceFrequency(&counts_per_second) ? static_cast<double>(counts_per_second.QuadPart) : 0.0;
    }();
    if (frequency == 0) return timeGetTime() * 0.001;

    LARGE_INTEGER counts;
    QueryPerformanceCounter(&counts);
    // Converting all 64 bits at once goes through the x87, whose precision Direct3D lowers; the halves go through SSE.
    return (counts.HighPart * 4294967296.0 + counts.LowPart) / frequency;
}

double Now() { return timer.stopped_at ? *timer.stopped_at : ReadClock(); }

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
            if (timer.stopped_at) *timer.stopped_at += 0.1;
            return 0;
        case TimerCommand::kAbsoluteTime: return ReadClock();
        case TimerCommand::kAppTime: return Now() - timer.base;
        case TimerCommand::kElapsedTime: {
            double previous = timer.last_reading;
            timer.last_reading = Now();
            return timer.last_reading - previous;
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

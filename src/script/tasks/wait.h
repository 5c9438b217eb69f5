// Suspending the running WDL function.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/var.h"

namespace tesmar {

/// The longest wait, in frames or ticks.
inline constexpr var kLongestWait = 0xFFFFF;

/// The counter of a wait of that many ticks.
var Wait_CounterForTicks(int64_t ticks);

/// The counter of a wait of `frames`, or for a negative number of that many seconds. Inline, as every `wait` takes it.
inline var Wait_CounterFor(var frames) {
    constexpr int kTicksPerSecond = 16;
    if (frames < 0) [[unlikely]]
        return Wait_CounterForTicks(-int64_t{frames} * kTicksPerSecond);
    return std::clamp(frames, kVarOne, kLongestWait) - kVarOne;
}

/// Ends the running WDL function behind its current statement, and adds a task that continues it there when `counter`
/// has run out. Does nothing when no WDL function runs.
void Sched_Suspend(var counter, uint32_t flags = 0);

/// Ends the running WDL function behind its current statement.
void Wdl_EndRun();

}  // namespace tesmar

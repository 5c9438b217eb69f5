// Suspending the running WDL function.
#pragma once

#include <cstdint>

#include "base/var.h"

namespace tesmar {

/// The counter of a wait of `frames`, or for a negative number of that many seconds.
var Wait_CounterFor(var frames);

/// The counter of a wait of that many ticks.
var Wait_CounterForTicks(int64_t ticks);

/// Ends the running WDL function behind its current statement, and adds a task that continues it there when `counter`
/// has run out. Does nothing when no WDL function runs.
void Sched_Suspend(var counter, uint32_t flags = 0);

/// Ends the running WDL function behind its current statement.
void Wdl_EndRun();

}  // namespace tesmar

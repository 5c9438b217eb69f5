// Measuring for `make bench`. A benchmark is a program that times a workload and a reference in the same run and
// reports the pair: under an emulator or on a busy machine only their ratio means anything.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace tesmar::bench {

/// The seconds that one call of `work` takes: the best of `runs`, which is the one least disturbed.
template <typename Work>
double Seconds(Work&& work, int runs = 5) {
    using Clock = std::chrono::steady_clock;
    auto best = Clock::duration::max();
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        work();
        best = std::min(best, Clock::now() - start);
    }
    return std::chrono::duration<double>(best).count();
}

/// Keeps the optimiser from dropping the computation of `value`.
template <typename T>
void Keep(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

struct Timing {
    std::string what;
    double seconds;
};

/// Adds a row to the table. `target` is the largest acceptable ratio, or 0 for a row that only informs.
inline void Report(const Timing& workload, const Timing& reference, double target = 0) {
    std::printf("ratio\t%s\t%.9f\t%s\t%.9f\t%g\n", workload.what.c_str(), workload.seconds, reference.what.c_str(),
                reference.seconds, target);
}

/// Reports the faster of each side over a few turns, taken in alternation: a busy moment of the machine then does not
/// fall on one side alone. `workload` and `reference` give a Timing each.
template <class Workload, class Reference>
void ReportInTurns(Workload&& workload, Reference&& reference, double target = 0) {
    constexpr int kTurns = 3;
    Timing best_workload = workload(), best_reference = reference();
    for (int turn = 1; turn < kTurns; ++turn) {
        best_workload.seconds = std::min(best_workload.seconds, workload().seconds);
        best_reference.seconds = std::min(best_reference.seconds, reference().seconds);
    }
    Report(best_workload, best_reference, target);
}

/// Adds a figure that is no time, such as a size, below the table.
inline void ReportFigure(const std::string& what, double value, const char* unit) {
    std::printf("figure\t%s\t%g %s\n", what.c_str(), value, unit);
}

}  // namespace tesmar::bench

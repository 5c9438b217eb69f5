// The thread on which ODE's solver runs, one step at a time, while the engine thread waits for it.
//
// The engine thread hands over a step by an auto-reset event and waits for a flag that the worker raises when the
// step is solved; a second event ends the worker. Nothing else is shared, and the worker touches the world only
// between the hand-over and the flag, so no lock is needed.
#pragma once

#include <ode/ode.h>

#include <atomic>
#include <string>

#include "platform/handles.h"

namespace tesmar {

class SolverThread {
public:
    SolverThread() = default;
    SolverThread(const SolverThread&) = delete;
    ~SolverThread() { Stop(); }

    /// False if the system gives no thread or events.
    bool Start();
    /// Ends the thread after its step, if it runs. Harmless when it does not.
    void Stop();
    bool Running() const { return thread_ != nullptr; }

    /// Runs one step of h seconds; with iterations above 0 by the iterative solver. Returns false for a step that the
    /// solver abandoned, whose bodies stay as it left them; Failure() then says why.
    bool Step(dWorldID world, float h, int iterations);
    const std::string& Failure() const { return failure_; }

private:
    static DWORD WINAPI Run(void* self);
    bool Solve();
    void AwaitSolved();

    KernelHandle thread_, quit_, step_;
    dWorldID world_ = nullptr;
    float h_ = 0;
    int iterations_ = 0;
    bool solved_ = false;
    std::string failure_;
    std::atomic<bool> finished_ = false;
};

}  // namespace tesmar

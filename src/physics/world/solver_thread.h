// The thread on which ODE's solver runs, one step at a time, while the engine thread waits for it.
//
// Three auto-reset events order everything: the engine thread sets "step" and blocks on "done"; the worker, woken by
// "step", solves and sets "done". "quit" ends the worker. Nothing else is shared, so no lock is needed.
#pragma once

#include <ode/ode.h>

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
    /// solver abandoned, whose bodies stay as it left them.
    bool Step(dWorldID world, float h, int iterations);

private:
    static DWORD WINAPI Run(void* self);
    bool Solve();

    KernelHandle thread_, quit_, step_, done_;
    dWorldID world_ = nullptr;
    float h_ = 0;
    int iterations_ = 0;
    bool solved_ = false;
};

}  // namespace tesmar

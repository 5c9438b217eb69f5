#include "physics/world/solver_thread.h"

#include <exception>

namespace tesmar {
namespace {

KernelHandle NewEvent() { return KernelHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr)); }

}  // namespace

bool SolverThread::Start() {
    Stop();
    quit_ = NewEvent();
    step_ = NewEvent();
    done_ = NewEvent();
    if (!quit_ || !step_ || !done_) return false;
    thread_.reset(CreateThread(nullptr, 0, Run, this, 0, nullptr));
    return thread_ != nullptr;
}

void SolverThread::Stop() {
    if (thread_) {
        SetEvent(quit_.get());
        WaitForSingleObject(thread_.get(), INFINITE);
        thread_.reset();
    }
    quit_.reset();
    step_.reset();
    done_.reset();
}

bool SolverThread::Step(dWorldID world, float h, int iterations) {
    world_ = world;
    h_ = h;
    iterations_ = iterations;
    solved_ = false;
    if (!thread_) return Solve();
    SetEvent(step_.get());
    WaitForSingleObject(done_.get(), INFINITE);
    return solved_;
}

// ODE reports an internal error by the handler that collision installs, which throws; the step is then abandoned.
bool SolverThread::Solve() {
    try {
        if (iterations_ > 0) {
            dWorldSetQuickStepNumIterations(world_, iterations_);
            return dWorldQuickStep(world_, h_) != 0;
        }
        return dWorldStep(world_, h_) != 0;
    } catch (const std::exception&) {
        return false;
    }
}

DWORD WINAPI SolverThread::Run(void* self) {
    SolverThread& solver = *static_cast<SolverThread*>(self);
    const HANDLE events[] = {solver.step_.get(), solver.quit_.get()};
    while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0) {
        solver.solved_ = solver.Solve();
        SetEvent(solver.done_.get());
    }
    return 1;
}

}  // namespace tesmar

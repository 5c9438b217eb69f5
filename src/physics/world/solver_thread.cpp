#include "physics/world/solver_thread.h"

#include <immintrin.h>

#include <exception>

namespace tesmar {
namespace {

KernelHandle NewEvent() { return KernelHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr)); }

}  // namespace

bool SolverThread::Start() {
    Stop();
    quit_ = NewEvent();
    step_ = NewEvent();
    if (!quit_ || !step_) return false;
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
}

bool SolverThread::Step(dWorldID world, float h, int iterations) {
    world_ = world;
    h_ = h;
    iterations_ = iterations;
    solved_ = false;
    if (!thread_) return Solve();
    finished_.store(false, std::memory_order_relaxed);
    SetEvent(step_.get());
    AwaitSolved();
    return solved_;
}

// The engine thread has nothing to do until the step is solved, but it is not put to sleep: woken again, the system
// tends to run it on another processor, away from the collision pass's data in its caches, and the steps measured a
// quarter slower so. It spins a little, then gives its processor to whoever wants it until the flag is up. A worker
// that has ended solves nothing more, so the step is then solved here.
void SolverThread::AwaitSolved() {
    constexpr int kSpins = 1000, kLookEvery = 1024;
    for (int i = 0; !finished_.load(std::memory_order_acquire); ++i) {
        if (i < kSpins) {
            _mm_pause();
            continue;
        }
        SwitchToThread();
        if (i % kLookEvery == 0 && WaitForSingleObject(thread_.get(), 0) == WAIT_OBJECT_0) {
            thread_.reset();
            solved_ = Solve();
            return;
        }
    }
}

// ODE reports an internal error by the handler that collision installs, which throws; the step is then abandoned.
// A solver that returns 0 could not have the memory that the step needs.
bool SolverThread::Solve() {
    failure_.clear();
    try {
        bool stepped;
        if (iterations_ > 0) {
            dWorldSetQuickStepNumIterations(world_, iterations_);
            stepped = dWorldQuickStep(world_, h_) != 0;
        } else {
            stepped = dWorldStep(world_, h_) != 0;
        }
        if (!stepped) failure_ = "no memory for the solver";
        return stepped;
    } catch (const std::exception& error) {
        failure_ = error.what();
        return false;
    }
}

DWORD WINAPI SolverThread::Run(void* self) {
    SolverThread& solver = *static_cast<SolverThread*>(self);
    const HANDLE events[] = {solver.step_.get(), solver.quit_.get()};
    while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0) {
        solver.solved_ = solver.Solve();
        solver.finished_.store(true, std::memory_order_release);
    }
    return 1;
}

}  // namespace tesmar

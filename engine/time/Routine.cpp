/*
 * Manages ownership of coroutine frames and parks routines on their waits. A timed wait fixes its
 * end time when it is constructed and compares the clock with it in Ready.
 */
#include "engine/time/Routine.h"

#include "engine/time/Time.h"

namespace {
constexpr double kEpsilon = 1e-6;  // frame times summed in floating point land a hair short
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far has no other owner, so it is destroyed before the handle is
        // overwritten.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<Routine::promise_type> Routine::Release() noexcept {
    auto h = handle_;
    handle_ = {};
    return h;
}

void RoutineWait::await_suspend(std::coroutine_handle<> routine) {
    // The cast back from the untyped handle holds only for coroutines of type Routine.
    auto& promise = std::coroutine_handle<Routine::promise_type>::from_address(routine.address()).promise();
    promise.waitingOn = this;
    promise.parkedFrame = Time::frameCount();
}

WaitSeconds::WaitSeconds(float seconds) : until_(Time::time() + seconds) {}
bool WaitSeconds::Ready() {
    // A wait until 10.5 ends at 10.4999995 instead of costing another frame.
    return Time::time() + kEpsilon >= until_;
}

WaitRealSeconds::WaitRealSeconds(float seconds) : until_(Time::unscaledTime() + seconds) {}
bool WaitRealSeconds::Ready() {
    return Time::unscaledTime() + kEpsilon >= until_;
}

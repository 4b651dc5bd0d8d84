#pragma once
// Timed routines: C++20 coroutines started on a component and resumed by the frame loop.
//
//   Routine Blink() {
//       co_await WaitSeconds(0.5f);     // game time, stands still at time scale 0
//       co_await WaitRealSeconds(1.0f); // real time
//       co_await NextFrame();
//   }
//   StartRoutine(Blink());
//
// A routine belongs to the component that started it: deactivating or destroying its object, or
// StopAllRoutines(), ends it at its current wait (the coroutine frame is destroyed, locals and all).

#include <coroutine>
#include <cstdint>
#include <exception>

// Anything a routine can wait on. The frame loop asks Ready() once a frame, after Update, and
// resumes the routine on the first frame after the wait began at which it answers true.
class RoutineWait {
public:
    virtual ~RoutineWait() = default;
    virtual bool Ready() = 0;  // true once the routine may go on

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> routine);  // parks the running routine on this wait
};

// The coroutine type of a timed routine. Move-only; handed to Component::StartRoutine.
class Routine {
public:
    struct promise_type {
        RoutineWait* waitingOn = nullptr;  // the wait the routine is parked on, if any
        uint64_t parkedFrame = 0;          // frame in which it parked; it resumes on a later one
        std::exception_ptr failure;        // an exception that escaped the routine body

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }  // the scheduler starts it
        std::suspend_always final_suspend() noexcept { return {}; }    // the scheduler frees it
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Gives up ownership of the coroutine frame (to the scheduler).
    std::coroutine_handle<promise_type> Release() noexcept;

private:
    std::coroutine_handle<promise_type> handle_{};
};

// Waits s seconds of game time (Time::deltaTime() summed): ends at the first frame at which s seconds
// have passed since the wait began.
class WaitSeconds : public RoutineWait {
public:
    explicit WaitSeconds(float seconds);
    bool Ready() override;
    void await_resume() const noexcept {}

private:
    double until_;
};

// Waits s seconds of real time (Time::unscaledDeltaTime() summed), whatever the time scale.
class WaitRealSeconds : public RoutineWait {
public:
    explicit WaitRealSeconds(float seconds);
    bool Ready() override;
    void await_resume() const noexcept {}

private:
    double until_;
};

// Waits until the next frame.
class NextFrame : public RoutineWait {
public:
    bool Ready() override { return true; }
    void await_resume() const noexcept {}
};

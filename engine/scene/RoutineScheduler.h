#pragma once
// Runs the timed routines and delayed calls of components. Internal to engine/: components use
// StartRoutine / StopAllRoutines / Invoke.
//
// Each routine and each pending call sits in two lists: the scheduler's, in the order they were
// started (the order they resume in), and its component's own, so ending a component's routines
// touches only that component's.

#include <coroutine>
#include <cstddef>
#include <list>
#include <string>

#include "engine/time/Routine.h"

class Component;

struct RoutineSlot {
    Component* owner;  // null once the owner has been freed
    std::coroutine_handle<Routine::promise_type> handle;
    bool running = false;  // on the call stack right now: destroy it only once it suspends
    bool stopped = false;
    RoutineSlot* prevOfOwner = nullptr;
    RoutineSlot* nextOfOwner = nullptr;
    std::list<RoutineSlot>::iterator self{};  // its place in the scheduler's list
};

struct InvokeSlot {
    Component* owner;  // null once the owner has been freed
    std::string operation;
    double due;          // game time
    bool inDue = false;  // moved to this frame's batch: it runs even if cancelled meanwhile
    InvokeSlot* prevOfOwner = nullptr;
    InvokeSlot* nextOfOwner = nullptr;
    std::list<InvokeSlot>::iterator self{};
};

class RoutineScheduler {
public:
    // The scheduler's state, owned by the engine context.
    struct State {
        std::list<RoutineSlot> routines;  // start order; a finished one leaves at once or after its pass
        std::list<InvokeSlot> invokes;    // call order
        std::list<InvokeSlot> due;        // the calls of this frame, moved here (no allocation) to run
        bool resuming = false;            // inside ResumeDue: finished slots leave after the pass
        ~State();
    };

    static void Start(Component& owner, Routine routine);  // runs it up to its first wait
    static void StopAll(Component& owner);                 // ends the owner's routines
    static void ResumeDue();                               // frame loop: resumes routines whose wait is over

    static void Invoke(Component& owner, std::string operation, float delay);
    static void CancelInvokes(Component& owner);
    static void RunDueInvokes();  // frame loop: calls the operations whose delay has passed

    static void Forget(Component& owner);  // the owner is being freed: nothing may point at it
    static size_t RunningCount();          // routines alive (tests)

private:
    static void Step(RoutineSlot& e);  // resumes up to the next wait; frees it if it ended or was stopped
    static void Free(RoutineSlot& e);  // destroys the frame and leaves the owner's chain
    static void Drop(InvokeSlot& i);   // leaves the owner's chain and the list it is in
};

#pragma once
// Runs the timed routines and delayed calls of components. Internal to engine/: components use
// StartRoutine / StopAllRoutines / Invoke.

#include <cstddef>
#include <string>

#include "engine/time/Routine.h"

class Component;

class RoutineScheduler {
public:
    static void Start(Component& owner, Routine routine);  // runs it up to its first wait
    static void StopAll(Component& owner);                 // ends the owner's routines
    static void ResumeDue();                               // frame loop: resumes routines whose wait is over

    static void Invoke(Component& owner, std::string operation, float delay);
    static void CancelInvokes(Component& owner);
    static void RunDueInvokes();  // frame loop: calls the operations whose delay has passed

    static size_t RunningCount();  // routines alive (tests)
    static void Clear();           // drops everything (tests)
};

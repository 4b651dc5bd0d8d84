/*
 * Keeps two global lists, one of started routines and one of delayed calls by operation name.
 * Start runs a routine to its first wait at once and ResumeDue continues parked ones; both go
 * through Step, which frees a routine that ended or was stopped while running. A freed entry stays
 * listed with an empty handle until ResumeDue compacts the list.
 */
#include "engine/time/RoutineScheduler.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/io/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

namespace {

struct Entry {
    Component* owner;
    Handle<Component> alive;  // null once the owner is destroyed
    std::coroutine_handle<Routine::promise_type> handle;
    bool running = false;  // on the call stack right now: destroy it only once it suspends
    bool stopped = false;
};

struct PendingInvoke {
    Component* owner;
    Handle<Component> alive;
    std::string operation;
    double due;  // game time
};

// Shared pointers keep an entry valid for the code stepping it even if this list changes
// meanwhile.
std::vector<std::shared_ptr<Entry>> routines;
std::vector<PendingInvoke> invokes;

// Destroying the frame runs the destructors of its locals. The emptied handle makes a second call
// do nothing more and marks the entry for Compact.
void Free(Entry& e) {
    if (e.handle) e.handle.destroy();
    e.handle = {};
    e.stopped = true;
}

// Runs the routine until it waits again or ends, then frees it if it ended or was stopped meanwhile.
void Step(const std::shared_ptr<Entry>& e) {
    auto& promise = e->handle.promise();
    // The wait object usually lives in the coroutine frame and dies once the routine moves past
    // it, so the pointer is dropped before resuming.
    promise.waitingOn = nullptr;
    e->running = true;
    e->handle.resume();
    e->running = false;
    if (e->handle.done()) {
        if (promise.failure) {
            try {
                std::rethrow_exception(promise.failure);
            } catch (const std::exception& ex) {
                // `owner` is a raw pointer that may dangle by now, so it is read only if `alive`
                // still resolves.
                Log::Error(std::string("Routine of ") +
                           (e->alive.Get() ? e->owner->TypeName() : "a destroyed component") +
                           " failed: " + ex.what());
            } catch (...) {
                Log::Error("Routine failed with an unknown exception");
            }
        }
        // The promise is part of the frame, so its failure has to be read before this.
        Free(*e);
    } else if (e->stopped) {
        Free(*e);
    }
}

void Compact() {
    routines.erase(std::remove_if(routines.begin(), routines.end(), [](auto& e) { return !e->handle; }),
                   routines.end());
}

}  // namespace

void RoutineScheduler::Start(Component& owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return;
    auto e = std::make_shared<Entry>(Entry{&owner, Handle<Component>(&owner), handle});
    // Listed before the first step, so that a StopAll made from inside that step finds it.
    routines.push_back(e);
    Step(e);
}

// A routine may stop its own component's routines. A running entry is only marked here, because a
// coroutine may be destroyed only while suspended; Step frees it afterwards.
void RoutineScheduler::StopAll(Component& owner) {
    for (auto& e : routines) {
        if (e->owner != &owner || !e->handle) continue;
        e->stopped = true;
        if (!e->running) Free(*e);
    }
}

void RoutineScheduler::ResumeDue() {
    // A resumed routine may start others, and growing `routines` would invalidate iterators into
    // it, so the loop walks a copy.
    std::vector<std::shared_ptr<Entry>> snapshot = routines;
    for (auto& e : snapshot) {
        // A routine stepped earlier in this pass may have stopped or freed this one.
        if (!e->handle || e->stopped || e->running) continue;
        if (!e->alive.Get()) {
            Free(*e);
            continue;
        }
        auto& promise = e->handle.promise();
        if (promise.parkedFrame >= Time::frameCount) continue;  // parked this very frame
        if (promise.waitingOn && !promise.waitingOn->Ready()) continue;
        Step(e);
    }
    Compact();
}

void RoutineScheduler::Invoke(Component& owner, std::string operation, float delay) {
    invokes.push_back(
        PendingInvoke{&owner, Handle<Component>(&owner), std::move(operation), Time::time + delay});
}

void RoutineScheduler::CancelInvokes(Component& owner) {
    invokes.erase(std::remove_if(invokes.begin(), invokes.end(), [&](auto& i) { return i.owner == &owner; }),
                  invokes.end());
}

void RoutineScheduler::RunDueInvokes() {
    // Due calls are moved out before any runs, since an operation may itself call Invoke or
    // CancelInvokes and change the list.
    std::vector<PendingInvoke> due;
    for (auto it = invokes.begin(); it != invokes.end();) {
        if (Time::time + 1e-6 >= it->due) {
            due.push_back(std::move(*it));
            it = invokes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& i : due) {
        // Resolved just before each call, as an earlier operation may have destroyed this
        // component.
        Component* c = i.alive.Get();
        if (!c) continue;
        const OperationInfo* op = c->GetTypeInfo() ? c->GetTypeInfo()->FindOperation(i.operation) : nullptr;
        if (!op) {
            Log::Warning("Invoke: " + c->TypeName() + " has no operation '" + i.operation + "'");
            continue;
        }
        try {
            op->call(*c, nullptr);
        } catch (const std::exception& e) {
            Log::Error("Invoke of " + c->TypeName() + "." + i.operation + " failed: " + e.what());
        }
    }
}

size_t RoutineScheduler::RunningCount() {
    // Freed entries can linger until the next Compact, so the list size alone would count too
    // many.
    return std::count_if(routines.begin(), routines.end(), [](auto& e) { return e->handle && !e->stopped; });
}

void RoutineScheduler::Clear() {
    for (auto& e : routines)
        if (!e->running) Free(*e);
    routines.clear();
    invokes.clear();
}

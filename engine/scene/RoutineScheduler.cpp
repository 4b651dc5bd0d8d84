/*
 * Runs components' coroutines and delayed calls. Slots live in std::list nodes, whose addresses
 * stay fixed, and are also chained from their owner, so stopping one component's work visits only
 * its own slots. Start runs a routine to its first suspension; ResumeDue steps it again once its
 * wait is over, until Step finds it done or stopped and frees it. Invoke stores an operation name
 * with a due time, and RunDueInvokes looks the name up in the registry.
 */
#include "engine/scene/RoutineScheduler.h"

#include <iterator>

#include "engine/base/ServiceSlot.h"
#include "engine/io/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

namespace {

using Routines = RoutineScheduler::State;

Routines& RoutinesSlot() {
    return ServiceSlot<Routines>::Get();
}

// A component's chain: a doubly linked list through its slots, headed in the component.
template <class Slot>
void Link(Slot*& head, Slot* slot) {
    slot->nextOfOwner = head;
    if (head) head->prevOfOwner = slot;
    head = slot;
}

// A slot that is in no chain has no neighbours and is not the head, so unlinking it changes
// nothing.
template <class Slot>
void Unlink(Slot*& head, Slot* slot) {
    if (slot->prevOfOwner)
        slot->prevOfOwner->nextOfOwner = slot->nextOfOwner;
    else if (head == slot)
        head = slot->nextOfOwner;
    if (slot->nextOfOwner) slot->nextOfOwner->prevOfOwner = slot->prevOfOwner;
    slot->prevOfOwner = slot->nextOfOwner = nullptr;
}

}  // namespace

RoutineScheduler::State::~State() {
    // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is
    // passed over.
    for (auto& e : routines)
        if (e.handle && !e.running) e.handle.destroy();
}

// Outside a resume pass the slot itself is erased here, so callers must not touch it afterwards;
// StopAll reads nextOfOwner first for that reason. During a pass the null handle marks the slot as
// dead.
void RoutineScheduler::Free(RoutineSlot& e) {
    if (e.handle) e.handle.destroy();
    e.handle = {};
    e.stopped = true;
    if (e.owner) Unlink(e.owner->routines_, &e);
    // A resume pass walks the list: it drops the slot when it gets there.
    if (!RoutinesSlot().resuming) RoutinesSlot().routines.erase(e.self);
}

void RoutineScheduler::Step(RoutineSlot& e) {
    auto& promise = e.handle.promise();
    promise.waitingOn = nullptr;
    // While this is set, StopAll only marks the slot as stopped, since the coroutine cannot be
    // destroyed from inside its own body. The check after the resume then frees it.
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (e.handle.done()) {
        if (promise.failure) {
            try {
                std::rethrow_exception(promise.failure);
            } catch (const std::exception& ex) {
                Log::Error(
                    std::string("Routine of ") +
                    (e.owner && !e.owner->IsDestroyed() ? e.owner->TypeName() : "a destroyed component") +
                    " failed: " + ex.what());
            } catch (...) {
                Log::Error("Routine failed with an unknown exception");
            }
        }
        Free(e);
    } else if (e.stopped) {
        Free(e);
    }
}

void RoutineScheduler::Start(Component& owner, Routine routine) {
    // Release hands over the coroutine handle, which from here on is destroyed through the slot.
    auto handle = routine.Release();
    if (!handle) return;
    Routines& s = RoutinesSlot();
    RoutineSlot& e = s.routines.emplace_back(RoutineSlot{&owner, handle});
    e.self = std::prev(s.routines.end());
    Link(owner.routines_, &e);
    Step(e);
}

void RoutineScheduler::StopAll(Component& owner) {
    for (RoutineSlot* e = owner.routines_; e;) {
        RoutineSlot* next = e->nextOfOwner;
        e->stopped = true;
        if (!e->running) Free(*e);
        e = next;
    }
}

void RoutineScheduler::ResumeDue() {
    Routines& s = RoutinesSlot();
    if (s.routines.empty()) return;
    // Makes Free leave the nodes in the list, so the iterators of this loop stay valid whatever a
    // routine stops.
    s.resuming = true;
    // Routines started during the pass join at the end; they parked this frame, so they wait.
    auto last = std::prev(s.routines.end());
    for (auto it = s.routines.begin();;) {
        // Noted before the step, because the last node may be erased below and could not be
        // compared afterwards.
        bool atLast = it == last;
        RoutineSlot& e = *it;
        if (e.handle && !e.stopped && !e.running) {
            if (!e.owner || e.owner->IsDestroyed()) {
                Free(e);
            } else {
                auto& promise = e.handle.promise();
                // A routine parked in frame 10 is held back in frame 10 and considered from frame
                // 11 on.
                bool parkedNow = promise.parkedFrame >= Time::frameCount();
                if (!parkedNow && (!promise.waitingOn || promise.waitingOn->Ready())) Step(e);
            }
        }
        // A null handle means the slot was freed during the pass, and its node goes now.
        it = e.handle || e.running ? std::next(it) : s.routines.erase(it);
        if (atLast) break;
    }
    s.resuming = false;
}

void RoutineScheduler::Invoke(Component& owner, std::string operation, float delay) {
    Routines& s = RoutinesSlot();
    InvokeSlot& i = s.invokes.emplace_back(InvokeSlot{&owner, std::move(operation), Time::time() + delay});
    i.self = std::prev(s.invokes.end());
    Link(owner.invokes_, &i);
}

void RoutineScheduler::Drop(InvokeSlot& i) {
    // Splicing keeps iterators valid, so self still fits after a move to the due list; inDue only
    // tells which list to erase from.
    if (i.owner) Unlink(i.owner->invokes_, &i);
    (i.inDue ? RoutinesSlot().due : RoutinesSlot().invokes).erase(i.self);
}

void RoutineScheduler::CancelInvokes(Component& owner) {
    for (InvokeSlot* i = owner.invokes_; i;) {
        InvokeSlot* next = i->nextOfOwner;
        // A call already collected by RunDueInvokes is left in place and still runs, unless its
        // owner is destroyed by then.
        if (!i->inDue) Drop(*i);
        i = next;
    }
}

void RoutineScheduler::RunDueInvokes() {
    Routines& s = RoutinesSlot();
    // Due calls are collected before any of them runs. One scheduled by an operation, even with no
    // delay, therefore waits for the next RunDueInvokes.
    for (auto it = s.invokes.begin(); it != s.invokes.end();) {
        auto next = std::next(it);
        if (Time::time() + 1e-6 >= it->due) {
            it->inDue = true;
            s.due.splice(s.due.end(), s.invokes, it);  // moves the node: no allocation
        }
        it = next;
    }
    while (!s.due.empty()) {
        InvokeSlot& i = s.due.front();
        Component* c = i.owner && !i.owner->IsDestroyed() ? i.owner : nullptr;
        std::string operation = std::move(i.operation);
        // The slot is gone before the operation runs, so the operation may schedule or cancel
        // calls without touching this one.
        Drop(i);
        if (!c) continue;
        const OperationInfo* op = c->GetTypeInfo() ? c->GetTypeInfo()->FindOperation(operation) : nullptr;
        if (!op) {
            Log::Warning("Invoke: " + c->TypeName() + " has no operation '" + operation + "'");
            continue;
        }
        try {
            op->call(*c, nullptr);
        } catch (const std::exception& e) {
            Log::Error("Invoke of " + c->TypeName() + "." + operation + " failed: " + e.what());
        }
    }
}

void RoutineScheduler::Forget(Component& owner) {
    for (RoutineSlot* e = owner.routines_; e;) {
        RoutineSlot* next = e->nextOfOwner;
        if (e->running) {
            // Its own body freed the owner: the slot ends once the routine suspends.
            Unlink(owner.routines_, e);
            e->owner = nullptr;
            e->stopped = true;
        } else {
            Free(*e);
        }
        e = next;
    }
    for (InvokeSlot* i = owner.invokes_; i;) {
        InvokeSlot* next = i->nextOfOwner;
        Unlink(owner.invokes_, i);
        i->owner = nullptr;
        // A collected call stays in the due list without an owner, and RunDueInvokes discards it
        // when it gets there.
        if (!i->inDue) RoutinesSlot().invokes.erase(i->self);
        i = next;
    }
}

// Counts parked routines too; stopped ones and freed slots awaiting removal are left out.
size_t RoutineScheduler::RunningCount() {
    size_t n = 0;
    for (const auto& e : RoutinesSlot().routines) n += e.handle && !e.stopped;
    return n;
}

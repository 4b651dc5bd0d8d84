#pragma once
// A list of parameterless handlers, each an object and one of its operations.
//
//   hub.onCoinCollect.Add(this, &UIController::CoinCollected);
//   hub.onCoinCollect.Remove(this, &UIController::CoinCollected);
//   hub.onCoinCollect.Raise();
//
// Raise calls the handlers in the order added. A handler may add or remove handlers (itself
// included) while it runs: one added waits for the next raise, one removed is not called again, and
// the list itself changes once the outermost raise ends, so raising copies nothing. A handler whose
// component has been destroyed is skipped. A handler that throws is logged (HandlerFailure) and the
// others still run: one broken listener must not cost the rest their turn. Raising an empty list
// does nothing.

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/scene/AddedAt.h"
#include "engine/scene/HandlerKey.h"
#include "engine/scene/Object.h"

class Event {
public:
    template <class T>
    void Add(T* object, void (T::*method)(), AddedAt addedAt = {}) {
        Entry e;
        e.key = HandlerKey::Of(object, method);
        e.addedAt = addedAt;
        e.call = [object, method] { (object->*method)(); };
        if constexpr (std::is_base_of_v<Object, T>)
            e.tracker = static_cast<const Object*>(object)->GetTracker();
        (raising_ ? added_ : entries_).push_back(std::move(e));  // the raised list never moves
    }

    // Removes the first handler added with the same object and the same operation.
    template <class T>
    void Remove(T* object, void (T::*method)()) {
        RemoveMatching(HandlerKey::Of(object, method));
    }

    void Raise() const;
    size_t Count() const { return entries_.size() - removed_ + added_.size(); }  // handlers added
    void Clear();

private:
    struct Entry {
        HandlerKey key;
        std::function<void()> call;
        std::shared_ptr<Object::Tracker> tracker;  // set for handlers on scene objects
        AddedAt addedAt;                           // named in the log if it throws
        bool removed = false;                      // removed during a raise: dropped when it ends
    };

    void RemoveMatching(const HandlerKey& key);
    void Settle() const;  // applies the changes made during the raises that just ended

    // Raise is const for its callers but settles the changes made while it ran.
    mutable std::vector<Entry> entries_;
    mutable std::vector<Entry> added_;  // added during a raise: joins entries_ when it ends
    mutable size_t removed_ = 0;        // entries marked removed, still in the list
    mutable int raising_ = 0;           // raises running (a handler may raise the same event)
};

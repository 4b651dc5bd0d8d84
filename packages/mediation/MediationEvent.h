#pragma once
// An event of the ad SDK: a list of handlers, each an object and one of its operations taking the
// event's arguments.
//
//   interstitial.onAdLoaded.Add(this, &AdsController::OnInterstitialAdLoadedEvent);
//   interstitial.onAdLoaded.Remove(this, &AdsController::OnInterstitialAdLoadedEvent);
//
// Adding the same object and operation twice keeps one entry, so a request made again does not pay
// out twice. Raise calls the handlers in the order added, on a copy of the list; a handler whose
// component has been destroyed is skipped, and one that throws is logged while the others still run.

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/scene/HandlerFailure.h"
#include "engine/scene/HandlerKey.h"
#include "engine/scene/Object.h"

template <class... Args>
class MediationEvent {
public:
    template <class T>
    void Add(T* object, void (T::*method)(Args...), AddedAt addedAt = {}) {
        Entry e;
        e.key = HandlerKey::Of(object, method);
        for (const Entry& existing : entries_)
            if (existing.key == e.key) return;
        e.addedAt = addedAt;
        e.call = [object, method](Args... args) { (object->*method)(args...); };
        if constexpr (std::is_base_of_v<Object, T>)
            e.tracker = static_cast<const Object*>(object)->GetTracker();
        entries_.push_back(std::move(e));
    }

    // Removes the handler added with the same object and operation, if any.
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        const HandlerKey key = HandlerKey::Of(object, method);
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->key == key) {
                entries_.erase(it);
                return;
            }
    }

    // Removes every handler of `object`.
    void RemoveAll(const void* object) {
        std::erase_if(entries_, [object](const Entry& e) { return e.key.object == object; });
    }

    void Raise(Args... args) const {
        if (entries_.empty()) return;
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (e.tracker && !e.tracker->target) continue;  // its component is gone
            try {
                e.call(args...);
            } catch (const std::exception& failure) {
                HandlerFailure::Log(e.tracker.get(), e.addedAt, failure);
            }
        }
    }

    size_t Count() const { return entries_.size(); }  // handlers currently added
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        HandlerKey key;
        std::function<void(Args...)> call;
        std::shared_ptr<Object::Tracker> tracker;  // set for handlers on scene objects
        AddedAt addedAt;                           // named in the log if it throws
    };

    std::vector<Entry> entries_;
};

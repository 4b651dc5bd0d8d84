#pragma once
// A list of parameterless handlers, each an object and one of its operations.
//
//   hub.onCoinCollect.Add(this, &UIController::CoinCollected);
//   hub.onCoinCollect.Remove(this, &UIController::CoinCollected);
//   hub.onCoinCollect.Raise();
//
// Raise calls the handlers in the order added, on a copy of the list, so a handler may add or remove
// handlers (itself included) while it runs. A handler whose component has been destroyed is
// skipped. Raising an empty list does nothing.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/scene/Object.h"

class Event {
public:
    template <class T>
    void Add(T* object, void (T::*method)()) {
        Entry e = MakeEntry(object, method);
        e.call = [object, method] { (object->*method)(); };
        if constexpr (std::is_base_of_v<Object, T>)
            e.tracker = static_cast<const Object*>(object)->GetTracker();
        entries_.push_back(std::move(e));
    }

    // Removes the first handler added with the same object and the same operation.
    template <class T>
    void Remove(T* object, void (T::*method)()) {
        Entry key = MakeEntry(object, method);
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->Matches(key)) {
                entries_.erase(it);
                return;
            }
    }

    void Raise() const;
    size_t Count() const { return entries_.size(); }  // handlers currently added
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        const void* object = nullptr;
        std::type_index methodType{typeid(void)};
        std::array<unsigned char, 2 * sizeof(void*)> methodBytes{};
        std::function<void()> call;
        std::shared_ptr<Object::Tracker> tracker;  // set for handlers on scene objects

        bool Matches(const Entry& o) const {
            return object == o.object && methodType == o.methodType && methodBytes == o.methodBytes;
        }
    };

    template <class T, class M>
    static Entry MakeEntry(T* object, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*));
        Entry e;
        e.object = object;
        e.methodType = std::type_index(typeid(M));
        std::memcpy(e.methodBytes.data(), &method, sizeof(M));
        return e;
    }

    std::vector<Entry> entries_;
};

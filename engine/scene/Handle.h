#pragma once
// A weak reference to a game object or component. Get() answers null once the target is destroyed
// (at once, even though the memory goes at the end of the frame), so "exists and has not been
// destroyed" is always `handle.Get() != nullptr`.

#include <memory>

#include "engine/scene/Object.h"

template <class T>
class Handle {
public:
    Handle() = default;
    explicit Handle(T* target) {
        if (target) tracker_ = static_cast<const Object*>(target)->GetTracker();
    }

    T* Get() const {
        if (!tracker_ || !tracker_->target) return nullptr;
        return static_cast<T*>(tracker_->target);
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { tracker_.reset(); }

    // Two handles are equal when they were made from the same object, destroyed or not.
    friend bool operator==(const Handle& a, const Handle& b) { return a.tracker_ == b.tracker_; }

private:
    std::shared_ptr<Object::Tracker> tracker_;
};

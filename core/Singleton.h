#pragma once
// A StaticInstance that refuses a second live component: a newcomer destroys its own object while
// the registered one still exists.

#include "core/StaticInstance.h"

template <class T>
class Singleton : public StaticInstance<T> {
public:
    void Awake() override {
        T* existing = StaticInstance<T>::Instance();
        if (existing && existing != static_cast<T*>(this)) {
            Destroy(this->gameObject());
            return;
        }
        StaticInstance<T>::Awake();
    }

protected:
    // For derived creation hooks: true when this component is the registered one.
    bool IsRegistered() const { return StaticInstance<T>::Instance() == static_cast<const T*>(this); }
};

#pragma once
// A Singleton whose registered component keeps its object across scene loads.

#include "core/Singleton.h"

template <class T>
class PersistentSingleton : public Singleton<T> {
public:
    void Awake() override {
        Singleton<T>::Awake();
        if (this->IsRegistered()) DontDestroyOnLoad(this->gameObject());
    }
};

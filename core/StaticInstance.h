#pragma once
// A scene component reachable through a class-wide Instance: the component of class T created last.
// A destroyed component counts as absent (Instance() answers null).

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

template <class T>
class StaticInstance : public Component {
public:
    static T* Instance() { return instance_.Get(); }  // the registered component, or null

    // Creation hook: registers this component.
    void Awake() override { instance_ = Handle<T>(static_cast<T*>(this)); }

    // Quit hook: unregisters, then destroys this component's object.
    void OnApplicationQuit() override {
        instance_.Reset();
        Destroy(gameObject());
    }

private:
    static inline Handle<T> instance_;
};

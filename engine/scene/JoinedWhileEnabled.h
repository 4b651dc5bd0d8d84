#pragma once
// A component that is on a roster exactly while it is active and enabled: colliders in the physics,
// cameras, lights and mesh renderers in the render registry, canvases and widgets in the UI layout.
//
//   class Collider : public JoinedWhileEnabled<Collider, Physics> { ... };
//
// Roster::Add(Self*) and Roster::Remove(Self*) take repeats: a scene torn down mid-frame destroys
// components without disabling them first, so a disabled one is removed again when destroyed.

#include "engine/scene/Component.h"

template <class Self, class Roster>
class JoinedWhileEnabled : public Component {
public:
    void OnEnable() override { Roster::Add(static_cast<Self*>(this)); }
    void OnDisable() override { Roster::Remove(static_cast<Self*>(this)); }
    void OnDestroy() override { Roster::Remove(static_cast<Self*>(this)); }
};

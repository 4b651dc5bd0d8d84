#pragma once
// Switches its own object off a while after each enabling, in real time (so also while paused).

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class Autohide : public Component {
public:
    float t = 5;  // seconds of real time

    void OnEnable() override;

    static void Register(ClassBinder<Autohide>& c);

private:
    Routine HideAfter(float seconds);
};

#pragma once
// Switches its own object off once it has been on for more than 6 seconds of game time.

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class AutoDeactive : public Component {
public:
    void OnEnable() override;
    void Update() override;

    static void Register(ClassBinder<AutoDeactive>& c);

private:
    float time = 0;
};

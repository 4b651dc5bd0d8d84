#pragma once
// A full-screen picture that flashes: Flash() raises its image's alpha to `peak` at once and lets it
// fade out over `seconds` (the hazard hit's red). Transparent at rest; never takes the pointer.

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class ScreenFlash : public Component {
public:
    float peak = 0.55f;
    float seconds = 0.5f;  // game time

    void Start() override;
    void Update() override;

    void Flash();
    float alpha() const;

    static void Register(ClassBinder<ScreenFlash>& c);

private:
    void SetAlpha(float a);
    float time_ = -1;  // < 0: at rest
};

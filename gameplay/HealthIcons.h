#pragma once
// The rider's health as a row of hearts: as many bright as the rider has health left, the lost ones
// dimmed. A heart lost while the HUD watches pops (its UIPulse) as it dims.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"

class HealthIcons : public Component {
public:
    std::vector<Handle<GameObject>> icons;  // left to right
    float lostAlpha = 0.25f;                // a lost heart's alpha

    void Start() override;
    void Update() override;

    int shown() const { return shown_; }  // hearts bright now

    static void Register(ClassBinder<HealthIcons>& c);

private:
    void Show(int count, bool pop);
    int shown_ = -1;
};

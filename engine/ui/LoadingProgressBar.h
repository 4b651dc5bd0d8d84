#pragma once
// The bar of a loading screen: while its object is shown it fills its Image from the left, reaching
// the end after `expectedSeconds` of real time (the wait the loading screen normally covers before
// the scene switch), so the player sees the load moving. Paused games keep it moving: real time.

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class LoadingProgressBar : public Component {
public:
    float expectedSeconds = 5;  // real seconds from shown to full

    void OnEnable() override;  // starts empty
    void Update() override;

    float progress() const { return progress_; }  // 0..1

    static void Register(ClassBinder<LoadingProgressBar>& c);

private:
    float elapsed_ = 0;
    float progress_ = 0;
};

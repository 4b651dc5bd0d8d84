#pragma once
// Takes the interstitial loading screen down a set time of real time after it went up, so it never
// stays up when no ad opens (the network ad failed to open, or house ads are not on offer).

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class LoadingScreenAutohide : public Component {
public:
    float seconds = 3;  // real time

    static void Register(ClassBinder<LoadingScreenAutohide>& c);

    void OnEnable() override;

private:
    Routine HideLater();
};

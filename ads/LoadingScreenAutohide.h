#pragma once
// Takes the interstitial loading screen down when no ad comes: at the first frame after it went up
// that finds no full-screen ad holding the game (the network had none to show, the house ads are not
// on offer, a show failed), and in any case a set time of real time after it went up.

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class LoadingScreenAutohide : public Component {
public:
    float seconds = 3;  // real time

    static void Register(ClassBinder<LoadingScreenAutohide>& c);

    void OnEnable() override;

private:
    Routine HideLater();
    Routine HideWhenNoAdComes();
};

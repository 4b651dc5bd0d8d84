#pragma once
// A scene control for the placement policy: a button wired to ShowInterstitialAd requests the
// interstitial of its place, as a screen's own step would.

#include "core/MainJSONData.h"
#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class InterstitialAdRequest : public Component {
public:
    AdPlacement placement = AdPlacement::canShowAdOnMenuPlayButton;  // set in the scene (its number)

    static void Register(ClassBinder<InterstitialAdRequest>& c);

    void ShowInterstitialAd();
};

#pragma once
// The interstitial placement policy shared by every screen that may show an interstitial (main
// menu, horse selection, level selection, HUD). Each place's switch is read from the save record's
// document at every request, so a document the sync stores takes effect at the next one.
//
//   InterstitialPlacement::ShowInterstitialAd(AdPlacement::canShowAdOnMenuPlayButton);

#include <optional>

#include "remoteconfig/MainJSONData.h"

class InterstitialPlacement {
public:
    // Shows an interstitial at `placement` if its switch allows: Network and Both through the network
    // ad controller, CrossPromo through the house-ad presenter. Returns at once; reports nothing.
    // A place with no record in the document shows nothing.
    static void ShowInterstitialAd(AdPlacement placement);

    // The switch of `placement` in SaveData::Instance's document; nullopt when it holds none.
    static std::optional<AdPlacements> CheckPlaceHolderForInterstitialAd(AdPlacement placement);
};

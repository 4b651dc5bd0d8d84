#pragma once
// The SDK's shared interstitial.

#include <string>

#include "packages/mediation/FullScreenAd.h"

class InterstitialAd : public FullScreenAd {
public:
    InterstitialAd() : FullScreenAd(AdFormat::Interstitial) {}

    // Puts the loaded ad up, reporting `placement` to the network; open-failed when none is loaded.
    void Show(const std::string& placement);
};

#pragma once
// What an ad event tells about the ad it concerns.

#include <string>

// The formats the SDK serves.
enum class AdFormat { Interstitial, Rewarded, Banner, AppOpen };

struct AdInfo {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitIdentifier;  // from the SDK's own configuration
    std::string networkName;       // the network that filled it
    std::string placement;         // the placement text of the show, if any
};

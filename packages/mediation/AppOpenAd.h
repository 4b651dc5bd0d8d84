#pragma once
// The SDK's shared app-open ad.

#include "packages/mediation/FullScreenAd.h"

class AppOpenAd : public FullScreenAd {
public:
    AppOpenAd() : FullScreenAd(AdFormat::AppOpen) {}

    // Puts the loaded ad up; does nothing at all when none is loaded.
    void Show();
};

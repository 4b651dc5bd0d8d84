#pragma once
// The SDK's shared object of one full-screen format: load it, ask whether it is loaded, show it, and
// hear back through its events. Every event arrives on the main thread on a later frame, never
// inside the call that caused it.

#include "packages/mediation/AdError.h"
#include "packages/mediation/AdInfo.h"
#include "packages/mediation/MediationEvent.h"

class FullScreenAd {
public:
    explicit FullScreenAd(AdFormat format) : format_(format) {}
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;
    virtual ~FullScreenAd() = default;

    // When set, a failed load is tried again by the SDK after a delay.
    bool retryAfterDelay = false;

    MediationEvent<const AdInfo&> onAdLoaded;                      // a load completed with an ad
    MediationEvent<const AdInfo&, const AdError&> onAdLoadFailed;  // a load completed without one
    MediationEvent<const AdInfo&> onAdOpened;                      // the ad went up on screen
    MediationEvent<const AdInfo&, const AdError&> onAdOpenFailed;  // a show could not put it up
    MediationEvent<const AdInfo&> onAdClosed;                      // the ad came down

    void Load();            // starts a load unless one is under way; completes on a later frame
    bool IsLoaded() const;  // an ad is ready to show
    AdFormat format() const { return format_; }

protected:
    void ShowAd(const std::string& placement);

private:
    AdFormat format_;
};

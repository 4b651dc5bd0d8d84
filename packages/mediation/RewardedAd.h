#pragma once
// The SDK's shared rewarded video. The reward is reported only for a video watched to its end,
// before the closed event.

#include "packages/mediation/FullScreenAd.h"

class RewardedAd : public FullScreenAd {
public:
    RewardedAd() : FullScreenAd(AdFormat::Rewarded) {}

    MediationEvent<const AdInfo&> onAdRewardEarned;  // watched to the end

    // Puts the loaded video up; open-failed when none is loaded.
    void Show();
};

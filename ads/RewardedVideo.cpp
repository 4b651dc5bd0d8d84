#include "ads/RewardedVideo.h"

#include "ads/AdsController.h"
#include "engine/scene/Registry.h"

void RewardedVideo::Register(ClassBinder<RewardedVideo>& c) {
    c.Field("onVideoComplete", &RewardedVideo::onVideoComplete);
    c.Operation("ShowVideoAd", &RewardedVideo::ShowVideoAd);
}

void RewardedVideo::ShowVideoAd() {
    AdsController* ads = AdsController::Instance();
    if (!ads) return;
    ads->onRewardedVideoAdCompleted = nullptr;
    // Through a handle: the button may be gone by the time the reward is earned.
    ads->onRewardedVideoAdCompleted = [self = Handle<RewardedVideo>(this)] {
        if (RewardedVideo* button = self.Get()) button->OnVideoComplete();
    };
    ads->ShowRewardedVideo();
}

void RewardedVideo::OnVideoComplete() {
    onVideoComplete.Invoke();
}

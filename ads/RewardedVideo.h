#pragma once
// A scene button's rewarded video: plays one through the network ad controller and raises the
// scene-wired onVideoComplete only when the SDK reports the reward earned.

#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class RewardedVideo : public Component {
public:
    AuthoredEvent onVideoComplete;  // what the reward does; wired in the scene

    static void Register(ClassBinder<RewardedVideo>& c);

    void ShowVideoAd();  // bound to a control in the scene

private:
    void OnVideoComplete();
};

#include "ads/LoadingScreenAutohide.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/time/GameHold.h"

void LoadingScreenAutohide::Register(ClassBinder<LoadingScreenAutohide>& c) {
    c.Field("seconds", &LoadingScreenAutohide::seconds);
}

void LoadingScreenAutohide::OnEnable() {
    StartRoutine(HideLater());
    StartRoutine(HideWhenNoAdComes());
}

Routine LoadingScreenAutohide::HideLater() {
    co_await WaitRealSeconds(seconds);
    gameObject()->SetActive(false);
}

// The request that raised the screen puts its ad up (and holds the game) before it returns; the
// opened report that takes the screen down comes a frame or so later. A frame without a hold means
// nothing is on its way, and a hold let go before the report means the show failed.
Routine LoadingScreenAutohide::HideWhenNoAdComes() {
    for (;;) {
        co_await NextFrame();
        if (!GameHold::IsHeld()) break;
    }
    gameObject()->SetActive(false);
}

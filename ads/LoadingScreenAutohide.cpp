#include "ads/LoadingScreenAutohide.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

void LoadingScreenAutohide::Register(ClassBinder<LoadingScreenAutohide>& c) {
    c.Field("seconds", &LoadingScreenAutohide::seconds);
}

void LoadingScreenAutohide::OnEnable() {
    StartRoutine(HideLater());
}

Routine LoadingScreenAutohide::HideLater() {
    co_await WaitRealSeconds(seconds);
    gameObject()->SetActive(false);
}

#include "gameplay/Autohide.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

void Autohide::Register(ClassBinder<Autohide>& c) {
    c.Field("t", &Autohide::t);
}

void Autohide::OnEnable() {
    // Switching the object off ends the routine, so each enabling starts a fresh wait.
    StartRoutine(HideAfter(t));
}

Routine Autohide::HideAfter(float seconds) {
    co_await WaitRealSeconds(seconds);
    gameObject()->SetActive(false);
}

/*
 * Animates a flag from its lowered to its raised height once its checkpoint's object is off. A
 * negative raise_ means waiting; from then on it is the raised share, 0 to 1, and the flag keeps
 * swaying after it reaches the top.
 */
#include "gameplay/CheckpointFlag.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

void CheckpointFlag::Register(ClassBinder<CheckpointFlag>& c) {
    c.Field("checkPoint", &CheckpointFlag::checkPoint);
    c.Field("cloth", &CheckpointFlag::cloth);
    c.Field("loweredHeight", &CheckpointFlag::loweredHeight);
    c.Field("raisedHeight", &CheckpointFlag::raisedHeight);
    c.Field("raiseSeconds", &CheckpointFlag::raiseSeconds);
    c.Field("passedColor", &CheckpointFlag::passedColor);
}

void CheckpointFlag::Start() {
    if (GameObject* flag = cloth.Get()) flag->transform.position.y = loweredHeight;
}

void CheckpointFlag::Update() {
    GameObject* flag = cloth.Get();
    if (!flag) return;
    const float dt = Time::deltaTime;
    time_ += dt;
    if (raise_ < 0) {
        GameObject* cp = checkPoint.Get();
        // A checkpoint handle that yields nothing counts as passed too.
        if (cp && cp->activeSelf()) return;
        // Leaving the negative range makes this block, and so the recolouring, run only once.
        raise_ = 0;
        if (auto* mesh = flag->GetComponent<MeshRenderer>()) mesh->material.color = passedColor;
    }
    raise_ = raiseSeconds > 0 ? std::min(raise_ + dt / raiseSeconds, 1.0f) : 1.0f;
    // Fast start, soft stop: halfway through the time, 1 - 0.5 * 0.5 = 0.75 of the climb is done.
    const float eased = 1 - (1 - raise_) * (1 - raise_);
    flag->transform.position.y = loweredHeight + (raisedHeight - loweredHeight) * eased;
    flag->transform.rotation.y = 12 * std::sin(time_ * 5);  // flying
}

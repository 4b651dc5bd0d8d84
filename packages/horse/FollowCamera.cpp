#include "packages/horse/FollowCamera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void FollowCamera::Register(ClassBinder<FollowCamera>& c) {
    c.Field("target", &FollowCamera::target);
    c.Field("distance", &FollowCamera::distance);
    c.Field("height", &FollowCamera::height);
    c.Field("lookHeight", &FollowCamera::lookHeight);
    c.Field("smoothing", &FollowCamera::smoothing);
}

void FollowCamera::Update() {
    GameObject* t = target.Get();
    if (!t) return;
    const glm::vec3 at = ToGlm(t->transform.worldPosition());
    glm::vec3 back = -ToGlm(t->transform.Forward());
    back.y = 0;
    if (glm::length(back) < 1e-4f) back = {0, 0, -1};
    back = glm::normalize(back);
    const glm::vec3 wanted = at + back * distance + glm::vec3(0, height, 0);

    Transform& self = gameObject()->transform;
    glm::vec3 pos = ToGlm(self.worldPosition());
    const float dt = Time::deltaTime;
    if (!placed_ || smoothing <= 0) {
        pos = wanted;
        placed_ = true;
    } else if (dt > 0) {
        pos += (wanted - pos) * (1 - std::exp(-smoothing * dt));
    }
    self.SetWorldPosition(FromGlm(pos));

    const glm::vec3 look = at + glm::vec3(0, lookHeight, 0) - pos;
    const float flat = std::sqrt(look.x * look.x + look.z * look.z);
    const glm::quat yaw = glm::angleAxis(std::atan2(look.x, look.z), glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(std::atan2(-look.y, flat), glm::vec3(1, 0, 0));
    self.SetWorldRotation(yaw * pitch);
}

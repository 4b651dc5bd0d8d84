/*
 * Carries its object round a fixed point. Start reads the centre once and turns to face it; Update
 * then rotates position and orientation by the same angle, so distance, height and the view of the
 * centre are kept.
 */
#include "gameplay/camorbit.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

void camorbit::Register(ClassBinder<camorbit>& c) {
    c.Field("target", &camorbit::target);
    c.Field("speedMod", &camorbit::speedMod);
}

void camorbit::Start() {
    if (GameObject* t = target.Get()) point = t->transform.worldPosition();
    // Face the point: yaw about the vertical axis, then pitch down (or up) towards it.
    Transform& self = gameObject()->transform;
    const Vec3 d = point - self.worldPosition();
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // At the centre itself there is no direction to face, so the scene's rotation stays.
    if (flat == 0 && d.y == 0) return;
    const glm::quat yaw = glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0, 1, 0));
    // A positive turn about x tips the view down, hence -d.y: 1 below and 1 ahead gives 45 degrees
    // down.
    const glm::quat pitch = glm::angleAxis(std::atan2(-d.y, flat), glm::vec3(1, 0, 0));
    self.SetWorldRotation(yaw * pitch);
}

void camorbit::Update() {
    const float degrees = Time::deltaTime * 20 * speedMod;
    if (degrees == 0) return;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    Transform& self = gameObject()->transform;
    const glm::vec3 from = ToGlm(self.worldPosition()) - ToGlm(point);
    self.SetWorldPosition(FromGlm(ToGlm(point) + turn * from));
    self.SetWorldRotation(turn * self.worldRotation());
}

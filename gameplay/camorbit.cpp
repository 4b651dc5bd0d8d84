#include "gameplay/camorbit.h"

#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
}

void camorbit::Register(ClassBinder<camorbit>& c) {
    c.Field("target", &camorbit::target);
    c.Field("speedMod", &camorbit::speedMod);
}

void camorbit::Start() {
    if (GameObject* t = target.Get()) point = t->transform.position;
    // Face the point: yaw about the vertical axis, then pitch down towards it.
    Transform& self = gameObject()->transform;
    const Vec3 d = point - self.position;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat > 0 || d.y != 0) {
        self.rotation.y = std::atan2(d.x, d.z) * kDegrees;
        self.rotation.x = -std::atan2(d.y, flat) * kDegrees;
        self.rotation.z = 0;
    }
}

void camorbit::Update() {
    const float angle = Time::deltaTime * 20 * speedMod;  // degrees this frame
    const float rad = angle / kDegrees;
    Transform& self = gameObject()->transform;
    const Vec3 d = self.position - point;
    // The same turn as the heading: +z goes towards +x.
    self.position.x = point.x + d.x * std::cos(rad) + d.z * std::sin(rad);
    self.position.z = point.z - d.x * std::sin(rad) + d.z * std::cos(rad);
    self.rotation.y = std::fmod(self.rotation.y + angle, 360.0f);
}

#include "gameplay/Spin.h"

#include <cmath>

#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

void Spin::Register(ClassBinder<Spin>& c) {
    c.Field("degreesPerSecond", &Spin::degreesPerSecond);
}

void Spin::Update() {
    // Yaw is applied last, about the parent's up axis, whatever the object's tilt.
    float& yaw = transform().rotation.y;
    yaw = std::fmod(yaw + degreesPerSecond * Time::deltaTime, 360.0f);
}

#include "gameplay/Spin.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

void Spin::Register(ClassBinder<Spin>& c) {
    c.Field("degreesPerSecond", &Spin::degreesPerSecond);
}

void Spin::Update() {
    // About the world's up axis, whatever the tilt of the object or its parents.
    glm::quat turn = glm::angleAxis(glm::radians(degreesPerSecond * Time::deltaTime), glm::vec3(0, 1, 0));
    transform().SetWorldRotation(glm::normalize(turn * transform().worldRotation()));
}

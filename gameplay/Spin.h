#pragma once
// Turns its object about the world's up axis at a steady rate, whatever its parents' tilt: the coins
// along the course.

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class Spin : public Component {
public:
    float degreesPerSecond = 180;

    void Update() override;

    static void Register(ClassBinder<Spin>& c);
};

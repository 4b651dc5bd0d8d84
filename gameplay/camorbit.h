#pragma once
// Circles its own object about the vertical axis through a point taken once from a target.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"

class camorbit : public Component {
public:
    Handle<GameObject> target;  // whose position is the centre; a moving target is not followed
    float speedMod = 0.9f;      // 20 x speedMod degrees a second

    void Start() override;
    void Update() override;

    static void Register(ClassBinder<camorbit>& c);

private:
    Vec3 point;
};

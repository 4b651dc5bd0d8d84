#pragma once
// Sunlight: parallel rays along its object's Forward, plus an ambient colour lighting everything.

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Vector.h"

class DirectionalLight : public Component {
public:
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    Color ambient{0.35f, 0.38f, 0.45f, 1};

    Vec3 direction() const;  // world direction the light travels (its Forward)

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;  // also leaves it (a scene torn down mid-frame skips OnDisable)

    static void Register(ClassBinder<DirectionalLight>& c);

private:
    friend class RenderRegistry;
    int renderSlot_ = -1;  // index in the registry's list, -1 when not listed
};

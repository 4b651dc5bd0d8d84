#pragma once
// Sunlight: parallel rays along its object's Forward, plus an ambient colour lighting everything.

#include "engine/render/RenderRegistry.h"
#include "engine/scene/JoinedWhileEnabled.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"

class DirectionalLight : public JoinedWhileEnabled<DirectionalLight, RenderRegistry> {
public:
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    Color ambient{0.35f, 0.38f, 0.45f, 1};

    Vec3 direction() const;  // world direction the light travels (its Forward)

    static void Register(ClassBinder<DirectionalLight>& c);

private:
    friend class RenderRegistry;
    int renderSlot_ = -1;  // index in the registry's list, -1 when not listed
};

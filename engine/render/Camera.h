#pragma once
// A camera looking along its object's Forward (+Z) with Up (+Y) up; the window draws the main one.
// The sky is a vertical gradient from `backgroundColor` at the horizon to `skyColor` overhead; fog
// blends linearly into `fogColor` from `fogStart` to `fogEnd` metres.

#include "engine/render/RenderRegistry.h"
#include "engine/scene/JoinedWhileEnabled.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"

class Camera : public JoinedWhileEnabled<Camera, RenderRegistry> {
public:
    float fieldOfView = 60;  // vertical, degrees, at `fitAspect` and wider
    // Narrower than this (width / height), the camera keeps the side-to-side view it has at this
    // aspect and shows more above and below, so a phone held upright still sees the whole horse and
    // track; 0 keeps the vertical field at every aspect.
    float fitAspect = 16.0f / 9.0f;
    float nearClip = 0.3f;  // metres
    float farClip = 1000;   // metres
    Color backgroundColor{0.75f, 0.85f, 0.95f, 1};
    Color skyColor{0.35f, 0.6f, 0.9f, 1};
    bool fog = true;
    Color fogColor{0.75f, 0.85f, 0.95f, 1};
    float fogStart = 60;
    float fogEnd = 250;
    int depth = 0;  // with several cameras tagged "MainCamera", the highest depth is main

    // The camera the window draws: the active one tagged "MainCamera" with the highest depth, else
    // the active camera with the highest depth; null when none is active.
    static Camera* main();

    // The vertical field of view in degrees to draw with at `aspect` (width / height).
    float VerticalFieldOfView(float aspect) const;

    static void Register(ClassBinder<Camera>& c);

private:
    friend class RenderRegistry;
    int renderSlot_ = -1;  // index in the registry's list, -1 when not listed
};

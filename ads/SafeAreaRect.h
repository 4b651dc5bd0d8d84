#pragma once
// Moves its UI element into the ad-free area when the safe-area manager decided to make room for
// ads. An element that starts before any manager exists keeps its scene anchors.

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

// Two anchor points in the parent's normalised space: (x, y) lower-left, (width, height) upper-right.
struct SafeRect {
    float x = 0, y = 0, width = 1, height = 1;

    template <class B>
    void Bind(B& b) {
        b("x", x);
        b("y", y);
        b("width", width);
        b("height", height);
    }
};

class SafeAreaRect : public Component {
public:
    SafeRect rect;  // set in the scene

    static void Register(ClassBinder<SafeAreaRect>& c);

    void Start() override;
};

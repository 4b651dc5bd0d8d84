#pragma once
// The rider's hands: reads the input layer's axes and jump button each frame and hands them to the
// horse controller on the same object. Disabling it (the finish does) leaves the horse without
// orders, so it pulls up and stops turning.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class HorseInput : public Component {
public:
    std::string horizontalAxis = "Horizontal";  // steering, -1 left .. 1 right
    std::string verticalAxis = "Vertical";      // -1 brake .. 1 full pace
    std::string jumpButton = "Jump";

    float steer = 0;        // this frame's steering
    float throttle = 0;     // this frame's pace request
    bool jumpDown = false;  // the jump button went down this frame

    void Update() override;
    void OnDisable() override;  // no orders left behind

    static void Register(ClassBinder<HorseInput>& c);
};

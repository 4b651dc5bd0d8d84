#pragma once
// Turns one button of the input layer into authored down and up events (the sprint key, say).

#include <string>

#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class SprintHorseManual : public Component {
public:
    std::string keyCode;   // the input layer's button name
    AuthoredEvent onDown;  // the button went down this frame
    AuthoredEvent onUp;    // the button went up this frame

    void Update() override;

    static void Register(ClassBinder<SprintHorseManual>& c);
};

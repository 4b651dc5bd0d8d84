#pragma once
// An on-screen control: while the pointer is pressed over this element's UI rectangle it holds its
// input button (and pushes `axisValue` onto `axis`, when one is named) for that frame. The HUD's
// `playerControls` are made of these; a keyboard or gamepad feeds the same names.

#include <string>

#include "engine/scene/JoinedWhileEnabled.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/ui/UILayout.h"

class OnScreenButton : public JoinedWhileEnabled<OnScreenButton, UILayout> {
public:
    std::string button;   // input button held, e.g. "Jump"; may be empty when only an axis is driven
    std::string axis;     // optional axis pushed, e.g. "Horizontal"
    float axisValue = 1;  // pushed onto `axis` while held

    // The UI's pointer handling calls this each frame: true while the pointer holds this control.
    void SetHeld(bool held);
    bool held() const { return held_; }  // for drawing the pressed look

    static void Register(ClassBinder<OnScreenButton>& c);

private:
    bool held_ = false;
};

/*
 * Passes a held on-screen control on to Input as a button, an axis push or both; an empty name
 * skips its part.
 */
#include "engine/ui/OnScreenButton.h"

#include "engine/input/Input.h"
#include "engine/scene/Registry.h"

void OnScreenButton::SetHeld(bool held) {
    // An inactive or disabled control never counts as held.
    held_ = held && isActiveAndEnabled();
    if (!held_) return;
    if (!button.empty()) Input::HoldThisFrame(button);
    if (!axis.empty()) Input::PushAxisThisFrame(axis, axisValue);
}

void OnScreenButton::Register(ClassBinder<OnScreenButton>& c) {
    c.Field("button", &OnScreenButton::button);
    c.Field("axis", &OnScreenButton::axis);
    c.Field("axisValue", &OnScreenButton::axisValue);
}

/*
 * A press runs the calls wired in the scene and then the run-time handlers, while the pointer
 * state set from outside decides the tint and the lightening.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Registry.h"

int Button::AddListener(std::function<void()> handler, AddedAt addedAt) {
    return listeners_.Add(std::move(handler), addedAt);
}

void Button::RemoveListener(int id) {
    listeners_.Remove(id);
}

void Button::RemoveAllListeners() {
    listeners_.Clear();
}

bool Button::Press() {
    // Checked once, before any handler: a scene call that clears `interactable` does not keep the
    // run-time handlers from running.
    if (!isActiveAndEnabled() || !interactable) return false;
    // Both log a handler that throws and go on: a press never ends the game.
    onClick.Invoke();
    listeners_.Invoke(*this);
    return true;
}

void Button::SetPointerState(bool hovered, bool pressed) {
    hovered_ = hovered;
    pressed_ = pressed;
}

// The first match wins: disabled beats pressed and pressed beats hovered, so a button both hovered
// and held shows pressedColor.
Color Button::CurrentColor() const {
    if (!interactable) return disabledColor;
    if (pressed_) return pressedColor;
    if (hovered_) return highlightedColor;
    return normalColor;
}

// Lightens only where hover decides the look, so holding the button down drops the value to 0.
float Button::CurrentLighten() const {
    return interactable && hovered_ && !pressed_ ? hoverLighten : 0.0f;
}

void Button::Register(ClassBinder<Button>& c) {
    c.Field("interactable", &Button::interactable);
    c.Field("onClick", &Button::onClick);
    c.Field("normalColor", &Button::normalColor);
    c.Field("highlightedColor", &Button::highlightedColor);
    c.Field("pressedColor", &Button::pressedColor);
    c.Field("disabledColor", &Button::disabledColor);
    c.Field("hoverLighten", &Button::hoverLighten);
    c.Field("pressedSprite", &Button::pressedSprite);
    c.Operation("Press", &Button::Press);
}

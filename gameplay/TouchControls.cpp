/*
 * Switches the child controls between shown and hidden, with touch_ as the current mode. While
 * hidden, Update looks only for a pointer press; while shown, only for keys or axes. The hint is
 * separate, decided once in Start and hidden on touch or disable.
 */
#include "gameplay/TouchControls.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/UILayout.h"

void TouchControls::Register(ClassBinder<TouchControls>& c) {
    c.Field("hint", &TouchControls::hint);
    c.Field("hintPref", &TouchControls::hintPref);
    c.Field("buttons", &TouchControls::buttons);
    c.Field("axes", &TouchControls::axes);
}

void TouchControls::Start() {
    Show(false);
    GameObject* note = hint.Get();
    if (!note) return;
    // An empty preference name means no hint at all. The preference is written as soon as the hint
    // appears, not when it is dismissed.
    const bool first = !hintPref.empty() && Prefs::GetInt(hintPref, 0) == 0;
    note->SetActive(first);
    if (first) Prefs::SetInt(hintPref, 1);
}

void TouchControls::Update() {
    if (Input::PointerWentDown() && !touch_) {
        // A press on a HUD button (pause) is not a reason to show them; a press on the game is.
        const UIElement* under = UILayout::HitTest(Input::PointerPosition());
        if (!under || under->onScreenButton || !under->interactable()) {
            Show(true);
            if (GameObject* note = hint.Get()) note->SetActive(false);
        }
        // Leaving here keeps a key pressed in the same frame from hiding the controls at once.
        return;
    }
    // On-screen controls feed the same buttons and axes, so while one is held the key test would
    // mistake it for a keyboard.
    if (!touch_ || HeldOnScreen()) return;
    bool keys = false;
    for (const std::string& b : buttons) keys = keys || Input::GetButtonDown(b);
    // The small threshold ignores an axis that is barely off centre, in either direction.
    for (const std::string& a : axes) keys = keys || std::fabs(Input::GetAxis(a)) > 0.01f;
    if (keys) Show(false);
}

void TouchControls::OnDisable() {
    if (GameObject* note = hint.Get()) note->SetActive(false);
}

bool TouchControls::HeldOnScreen() const {
    for (GameObject* child : gameObject()->children())
        if (auto* control = child->GetComponent<OnScreenButton>(); control && control->held()) return true;
    return false;
}

void TouchControls::Show(bool touch) {
    touch_ = touch;
    for (GameObject* child : gameObject()->children()) child->SetActive(touch);
}

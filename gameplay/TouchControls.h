#pragma once
// Shows the on-screen controls (the children of its object) only while touch is in use: the first
// press of the pointer on the game (not on a HUD button) shows them, a key or gamepad press hides
// them again; they start hidden. Presses that the on-screen controls themselves make are not keys.
//
// The first time a level is ridden it also shows `hint`, a short note of the keyboard and gamepad
// controls, and remembers in the preference store (`hintPref`) that it was shown. Touch hides it,
// and so does the end of the ride (the HUD switching the controls off).

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"

class TouchControls : public Component {
public:
    Handle<GameObject> hint;                                         // the keyboard/gamepad note
    std::string hintPref = "ControlsHintShown";                      // preference key, 1 once shown
    std::vector<std::string> buttons = {"Jump", "Sprint", "Pause"};  // keys that mean "not touch"
    std::vector<std::string> axes = {"Horizontal", "Vertical"};

    void Start() override;
    void Update() override;
    void OnDisable() override;  // the controls go at the finish, and the hint with them

    bool touchInUse() const { return touch_; }

    static void Register(ClassBinder<TouchControls>& c);

private:
    void Show(bool touch);
    bool HeldOnScreen() const;  // an on-screen control holds its input this frame
    bool touch_ = false;
};

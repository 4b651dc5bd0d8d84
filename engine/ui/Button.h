#pragma once
// A pressable button. Click handlers come from two places: the calls wired in the scene (onClick)
// and handlers added at run time (AddListener), which can be removed without touching the first.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/AddedAt.h"
#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/JoinedWhileEnabled.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/UILayout.h"

class Button : public JoinedWhileEnabled<Button, UILayout> {
public:
    bool interactable = true;  // a button that is not interactable ignores presses
    AuthoredEvent onClick;     // wired in the scene
    // Tints of the button's look (multiplied into its Image) per state. Hovered, the look is also
    // lightened towards white by `hoverLighten`, so a white sprite answers the pointer too.
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{1, 1, 1, 1};           // pointer over it
    float hoverLighten = 0.18f;                   // 0..1 of the way to white while hovered
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};   // pointer held on it
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};  // not interactable
    std::string pressedSprite;  // the Image's picture while held (assets/ui/), or empty to keep it

    // Returns an id for RemoveListener; where it was added names it in the log should it throw.
    int AddListener(std::function<void()> handler, AddedAt addedAt = {});
    void RemoveListener(int id);
    void RemoveAllListeners();  // the run-time handlers only; the scene's calls stay

    // Presses the button as a player would: nothing happens when it is not active and enabled or not
    // interactable. Returns whether the press went through.
    bool Press();

    // Pointer state, kept by the UI's pointer handling for drawing.
    bool hovered() const { return hovered_; }
    bool pressed() const { return pressed_; }
    void SetPointerState(bool hovered, bool pressed);
    Color CurrentColor() const;    // the tint for the current state
    float CurrentLighten() const;  // how far towards white the look goes in this state

    static void Register(ClassBinder<Button>& c);

private:
    Listeners<> listeners_;
    bool hovered_ = false;
    bool pressed_ = false;
};

#pragma once
// A pressable button. Click handlers come from two places: the calls wired in the scene (onClick)
// and handlers added at run time (AddListener), which can be removed without touching the first.

#include <functional>
#include <vector>

#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Listeners.h"

class Button : public Component {
public:
    bool interactable = true;  // a button that is not interactable ignores presses
    AuthoredEvent onClick;     // wired in the scene

    int AddListener(std::function<void()> handler);  // returns an id for RemoveListener
    void RemoveListener(int id);
    void RemoveAllListeners();  // the run-time handlers only; the scene's calls stay

    // Presses the button as a player would: nothing happens when it is not active and enabled or not
    // interactable. Returns whether the press went through.
    bool Press();

    static void Register(ClassBinder<Button>& c);

private:
    Listeners<> listeners_;
};

#pragma once
// Scene wiring for the menu panels: a button shows or hides the panel this component sits on (the
// settings and exit panels close this way), and screens switch their panels through SetActive.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"

class PanelSwitch : public Component {
public:
    static void Register(ClassBinder<PanelSwitch>& c);

    void Show();  // activates this component's object
    void Hide();  // deactivates this component's object

    // Sets the active flag of a panel named by a scene field; a panel left unset or gone is skipped.
    static void SetActive(const Handle<GameObject>& panel, bool active);
};

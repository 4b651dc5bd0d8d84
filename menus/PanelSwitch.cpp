/*
 * Switches objects on and off, either the component's own through operations a scene can bind, or
 * another through a handle passed by code.
 */
#include "menus/PanelSwitch.h"

#include "engine/scene/Registry.h"

void PanelSwitch::Register(ClassBinder<PanelSwitch>& c) {
    c.Operation("Show", &PanelSwitch::Show);
    c.Operation("Hide", &PanelSwitch::Hide);
}

void PanelSwitch::Show() {
    gameObject()->SetActive(true);
}

void PanelSwitch::Hide() {
    gameObject()->SetActive(false);
}

void PanelSwitch::SetActive(const Handle<GameObject>& panel, bool active) {
    if (GameObject* o = panel.Get()) o->SetActive(active);
}

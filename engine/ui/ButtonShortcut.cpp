/*
 * On the named key's press, presses the Button on the same object, provided a hit test at the
 * centre of its layout rectangle finds that very object.
 */
#include "engine/ui/ButtonShortcut.h"

#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UILayout.h"

void ButtonShortcut::Register(ClassBinder<ButtonShortcut>& c) {
    c.Field("key", &ButtonShortcut::key);
}

void ButtonShortcut::Update() {
    if (key.empty() || !Input::GetButtonDown(key)) return;
    if (Button* button = GetComponent<Button>(); button && ReachableByTap()) button->Press();
}

bool ButtonShortcut::ReachableByTap() const {
    const UIElement* own = UILayout::Find(gameObject());
    // An object without a layout element or with no area cannot be tapped.
    if (!own || own->rect.width <= 0 || own->rect.height <= 0) return false;
    const UIElement* hit = UILayout::HitTest(own->rect.center());
    return hit && hit->object == gameObject();
}

#pragma once
// Making copies of templates in the loaded scenes.

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

// Creates a copy of the template under `parent` (null: at the root of the active scene, or of the
// parent's scene). Its components are awoken and enabled before this returns if the copy is
// active. References inside the template point at the copy's own objects.
GameObject* Instantiate(const Template& templ, GameObject* parent = nullptr);

template <class T>
T* Instantiate(const TemplateRef<T>& ref, GameObject* parent = nullptr) {
    if (!ref) return nullptr;
    GameObject* root = Instantiate(*ref.Get(), parent);
    return root ? root->GetComponent<T>() : nullptr;
}

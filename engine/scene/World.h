#pragma once
// Creating, finding and destroying scene objects.

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

// Destroys the object, its children and their components at the end of the frame; handles to them
// answer null at once.
void Destroy(GameObject* object);
void Destroy(Component* component);

// Keeps the object's whole tree (from its root) across scene loads.
void DontDestroyOnLoad(GameObject* object);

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

// Every live object of the loaded scenes, persistent set first, in creation order.
std::vector<GameObject*> AllObjects();

// The first component of type T among the loaded scenes (active objects only unless asked).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* o : AllObjects()) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

#pragma once
// Finding scene objects; with it come creating (Instantiate) and destroying them.

#include <vector>

#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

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

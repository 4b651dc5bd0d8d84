/*
 * Hands destruction requests to Lifecycle, ignoring null, and moves kept objects into the
 * persistent scene.
 */
#include "engine/scene/Destroy.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"

void Destroy(GameObject* object) {
    if (object) Lifecycle::MarkDestroyed(object);
}

void Destroy(Component* component) {
    if (component) Lifecycle::MarkDestroyed(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    // Starting at the root keeps ancestors and siblings with the object.
    Lifecycle::MoveTree(object->root(), SceneManager::PersistentScene());
}

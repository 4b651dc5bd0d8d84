#include "engine/scene/World.h"

#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneBuilder.h"

void Destroy(GameObject* object) {
    if (object) Lifecycle::MarkDestroyed(object);
}

void Destroy(Component* component) {
    if (component) Lifecycle::MarkDestroyed(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    Lifecycle::MoveTree(object->root(), SceneManager::PersistentScene());
}

GameObject* Instantiate(const Template& templ, GameObject* parent) {
    Scene& scene = parent ? *parent->scene() : SceneManager::ActiveScene();
    std::vector<GameObject*> roots = SceneBuilder::Build(templ.objects, scene, parent, templ.file, &templ);
    for (GameObject* r : roots)
        if (!r->IsDestroyed() && r->activeInHierarchy()) Lifecycle::Activate(r);
    return roots.empty() ? nullptr : roots.front();
}

std::vector<GameObject*> AllObjects() {
    std::vector<GameObject*> all;
    for (Scene* s : SceneManager::LoadedScenes())
        for (const auto& o : s->objects())
            if (!o->IsDestroyed()) all.push_back(o.get());
    return all;
}

#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

Scene::Scene(std::string sceneName, bool isPersistent)
    : name(std::move(sceneName)), persistent(isPersistent) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->parent() && !o->IsDestroyed()) roots.push_back(o.get());
    return roots;
}

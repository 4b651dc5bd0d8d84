/*
 * Sets up a scene and frees its objects, which needs GameObject complete.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

Scene::Scene(std::string sceneName, bool isPersistent)
    : name(std::move(sceneName)), persistent(isPersistent) {}

Scene::~Scene() = default;

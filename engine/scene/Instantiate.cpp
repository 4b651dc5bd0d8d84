/*
 * Builds the copy through SceneBuilder, then activates each root that is active in the hierarchy;
 * the check is made per root because an earlier root's hooks may destroy or switch off a later
 * one.
 */
#include "engine/scene/Instantiate.h"

#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneManager.h"

GameObject* Instantiate(const Template& templ, GameObject* parent) {
    Scene& scene = parent ? *parent->scene() : SceneManager::ActiveScene();
    std::vector<GameObject*> roots = SceneBuilder::Build(templ.objects, scene, parent, templ.file, &templ);
    for (GameObject* r : roots)
        if (!r->IsDestroyed() && r->activeInHierarchy()) Lifecycle::Activate(r);
    return roots.empty() ? nullptr : roots.front();
}

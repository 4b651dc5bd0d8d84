/*
 * Flattens the loaded scenes into a fresh vector of non-owning pointers, leaving out destroyed
 * objects.
 */
#include "engine/scene/World.h"

std::vector<GameObject*> AllObjects() {
    std::vector<GameObject*> all;
    for (Scene* s : SceneManager::LoadedScenes())
        for (const auto& o : s->objects())
            if (!o->IsDestroyed()) all.push_back(o.get());
    return all;
}

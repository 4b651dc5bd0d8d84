#include "engine/scene/Lifecycle.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/time/RoutineScheduler.h"

namespace {

// Objects and components waiting for the end of the frame. `queued` holds what is still in memory,
// so an entry whose object went with an earlier entry's tree is skipped.
std::vector<GameObject*> objectQueue;
std::vector<Component*> componentQueue;
std::unordered_set<const void*> queued;

void CollectTree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (GameObject* child : o->children()) CollectTree(child, out);
}

bool Alive(GameObject* o) {
    return !o->IsDestroyed();
}

// A hook that throws is logged and the frame goes on: one broken behaviour must not end the game.
template <class F>
void Guarded(Component* c, const char* hook, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(c->TypeName() + "." + hook + " on '" + c->gameObject()->name + "' failed: " + e.what());
    }
}

}  // namespace

// GameObject and Component keep their lifecycle flags private; Lifecycle is their friend.
GameObject* Lifecycle::NewObject(Scene& scene, std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>();
    GameObject* o = object.get();
    o->name = std::move(name);
    o->scene_ = &scene;
    scene.objects_.push_back(std::move(object));
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    return o;
}

void Lifecycle::EnableComponent(Component* c) {
    if (c->IsDestroyed()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        Guarded(c, "Awake", [&] { c->Awake(); });
        if (c->IsDestroyed() || !c->owner_->activeInHierarchy() || c->owner_->pendingDestroy_) return;
    }
    if (c->enabled_ && !c->enabledState_) {
        c->enabledState_ = true;
        Guarded(c, "OnEnable", [&] { c->OnEnable(); });
    }
}

void Lifecycle::DisableComponent(Component* c) {
    if (c->enabledState_) {
        c->enabledState_ = false;
        Guarded(c, "OnDisable", [&] { c->OnDisable(); });
    }
    RoutineScheduler::StopAll(*c);
}

void Lifecycle::Activate(GameObject* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
        if (!o->activeInHierarchy() || o->pendingDestroy_) return;  // a hook switched it off again
        EnableComponent(o->components_[i].get());
    }
    std::vector<GameObject*> kids = o->children_;
    for (GameObject* k : kids)
        if (k->activeSelf_ && !k->pendingDestroy_ && k->parent_ == o && o->activeInHierarchy()) Activate(k);
}

void Lifecycle::Deactivate(GameObject* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) DisableComponent(o->components_[i].get());
    std::vector<GameObject*> kids = o->children_;
    for (GameObject* k : kids)
        if (k->activeSelf_ && k->parent_ == o) Deactivate(k);
}

void Lifecycle::MarkDestroyed(GameObject* object) {
    if (object->pendingDestroy_) return;
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    for (GameObject* o : tree) {
        o->pendingDestroy_ = true;
        o->Object::MarkDestroyed();
        for (auto& c : o->components_) c->Object::MarkDestroyed();
    }
    objectQueue.push_back(object);
    queued.insert(object);
}

void Lifecycle::MarkDestroyed(Component* c) {
    if (c->IsDestroyed()) return;
    c->Object::MarkDestroyed();
    componentQueue.push_back(c);
    queued.insert(c);
}

void Lifecycle::ProcessDestroyQueue() {
    while (!objectQueue.empty() || !componentQueue.empty()) {
        auto components = std::move(componentQueue);
        componentQueue.clear();
        for (Component* c : components) {
            if (!queued.erase(c)) continue;
            GameObject* owner = c->owner_;
            if (owner->activeInHierarchy()) DisableComponent(c);
            if (c->awoken_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
            RoutineScheduler::StopAll(*c);
            RoutineScheduler::CancelInvokes(*c);
            auto& list = owner->components_;
            list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
        }
        auto objects = std::move(objectQueue);
        objectQueue.clear();
        for (GameObject* root : objects) {
            if (!queued.erase(root)) continue;
            std::vector<GameObject*> tree;
            CollectTree(root, tree);
            for (GameObject* o : tree)
                if (o->activeInHierarchy())
                    for (auto& c : o->components_) DisableComponent(c.get());
            for (GameObject* o : tree)
                for (auto& c : o->components_) {
                    if (c->awoken_) Guarded(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
                    RoutineScheduler::StopAll(*c);
                    RoutineScheduler::CancelInvokes(*c);
                }
            if (root->parent_) {
                auto& siblings = root->parent_->children_;
                siblings.erase(std::find(siblings.begin(), siblings.end(), root));
                root->parent_ = nullptr;
            }
            for (GameObject* o : tree) {
                queued.erase(o);
                for (auto& c : o->components_) queued.erase(c.get());
                auto& objects_ = o->scene_->objects_;
                objects_.erase(
                    std::find_if(objects_.begin(), objects_.end(), [o](auto& p) { return p.get() == o; }));
            }
        }
    }
}

void Lifecycle::DestroyAll(Scene& scene) {
    std::vector<GameObject*> all;
    for (auto& o : scene.objects_) all.push_back(o.get());
    std::vector<bool> wasActive;
    for (GameObject* o : all) wasActive.push_back(o->activeInHierarchy() && !o->pendingDestroy_);
    for (GameObject* o : all) {
        o->pendingDestroy_ = true;
        o->Object::MarkDestroyed();
        for (auto& c : o->components_) c->Object::MarkDestroyed();
    }
    for (size_t i = 0; i < all.size(); ++i)
        if (wasActive[i])
            for (auto& c : all[i]->components_) DisableComponent(c.get());
    for (GameObject* o : all)
        for (auto& c : o->components_) {
            if (c->awoken_) Guarded(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
            RoutineScheduler::StopAll(*c);
            RoutineScheduler::CancelInvokes(*c);
        }
    for (GameObject* o : all) {
        queued.erase(o);
        for (auto& c : o->components_) queued.erase(c.get());
    }
    // Hooks above may have created objects in this scene; they go too, without hooks.
    scene.objects_.clear();
}

void Lifecycle::RunStartsAndUpdates() {
    // One snapshot serves both phases: an object made meanwhile has nothing started to update, and
    // destroyed objects stay in memory until the end of the frame.
    const std::vector<GameObject*> objects = AllObjects();
    for (GameObject* o : objects) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!Alive(o) || !o->activeInHierarchy()) break;
            Component* c = o->components_[i].get();
            if (c->enabledState_ && !c->started_ && !c->IsDestroyed()) {
                c->started_ = true;
                Guarded(c, "Start", [&] { c->Start(); });
            }
        }
    }
    for (GameObject* o : objects) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!Alive(o) || !o->activeInHierarchy()) break;
            Component* c = o->components_[i].get();
            if (c->enabledState_ && c->started_ && !c->IsDestroyed())
                Guarded(c, "Update", [&] { c->Update(); });
        }
    }
}

void Lifecycle::BroadcastFocus(bool hasFocus) {
    for (GameObject* o : AllObjects())
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->enabledState_ && !c->IsDestroyed())
                Guarded(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(hasFocus); });
        }
}

void Lifecycle::BroadcastQuit() {
    for (GameObject* o : AllObjects())
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->enabledState_ && !c->IsDestroyed())
                Guarded(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
        }
}

void Lifecycle::MoveTree(GameObject* root, Scene& to) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* o : tree) {
        if (o->scene_ == &to) continue;
        auto& from = o->scene_->objects_;
        auto it = std::find_if(from.begin(), from.end(), [o](auto& p) { return p.get() == o; });
        to.objects_.push_back(std::move(*it));
        from.erase(it);
        o->scene_ = &to;
    }
}

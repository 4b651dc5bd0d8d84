/*
 * Decides when components get their hooks and when objects are freed. Activate and EnableComponent
 * take a component through Awake and OnEnable and queue it for Start; RunStartsAndUpdates drains
 * that queue, puts components with an Update on the update list and runs the list. Destruction has
 * two steps: MarkDestroyed empties the handles and queues the target, and ProcessDestroyQueue
 * later runs the teardown hooks and frees it. Hooks may call back into this code, so state flags
 * change before a hook runs, and a freed component's list entry is nulled rather than erased.
 */
#include "engine/scene/Lifecycle.h"

#include <algorithm>
#include <tuple>

#include "engine/base/ServiceSlot.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace {

Lifecycle::Queues& Q() {
    return ServiceSlot<Lifecycle::Queues>::Get();
}

// Appends the object, then each child's subtree in list order, so a parent comes before its
// descendants. Teardown hooks and the stamps given by MoveTree follow this order: A with children
// B (which has child D) and C gives A, B, D, C.
void CollectTree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (GameObject* child : o->children()) CollectTree(child, out);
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

// The pointer order itself means nothing; sorting only brings duplicates together so that unique
// can drop them.
template <class T>
void SortUnique(std::vector<T*>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

// GameObject and Component keep their lifecycle flags private; Lifecycle is their friend.
GameObject* Lifecycle::NewObject(Scene& scene, std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>();
    GameObject* o = object.get();
    o->name = std::move(name);
    o->scene_ = &scene;
    // Stamps only grow, so an object made later sorts behind the earlier ones of its scene,
    // matching its place at the end of objects_.
    o->sceneOrder_ = ++Q().nextSceneOrder;
    scene.objects_.push_back(std::move(object));
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        o->RefreshHierarchy();
    }
    return o;
}

void Lifecycle::EnableComponent(Component* c) {
    if (c->IsDestroyed()) return;
    if (!c->awoken_) {
        // Set before the hook, so an Awake that leads back here cannot run a second time.
        c->awoken_ = true;
        Guarded(c, "Awake", [&] { c->Awake(); });
        // Awake may have destroyed the component or switched its object off; OnEnable must then
        // not follow. If only the object went inactive, a later activation continues below, with
        // Awake already done.
        if (c->IsDestroyed() || !c->owner_->activeInHierarchy() || c->owner_->pendingDestroy_) return;
    }
    // enabled_ is the setting, enabledState_ records whether OnEnable has been sent. Comparing the
    // two makes repeated calls harmless and keeps OnEnable and OnDisable in alternation.
    if (c->enabled_ && !c->enabledState_) {
        c->enabledState_ = true;
        // A component disabled and enabled again before its first Start still holds its slot, so
        // it is not queued twice. The slot is its index in startQueue, which lets Forget clear the
        // entry without a search.
        if (!c->started_ && c->startSlot_ < 0) {
            Queues& q = Q();
            c->startSlot_ = static_cast<int32_t>(q.startQueue.size());
            q.startQueue.push_back(c);
        }
        Guarded(c, "OnEnable", [&] { c->OnEnable(); });
    }
}

void Lifecycle::DisableComponent(Component* c) {
    if (c->enabledState_) {
        c->enabledState_ = false;
        Guarded(c, "OnDisable", [&] { c->OnDisable(); });
    }
    // Runs even when OnDisable was not due, because a component can own routines without being
    // enabled, for instance when its Awake started one.
    RoutineScheduler::StopAll(*c);
}

void Lifecycle::Activate(GameObject* o) {
    // Goes by index and rereads the size, since a hook may add components and so reallocate the
    // vector.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        if (!o->activeInHierarchy() || o->pendingDestroy_) return;  // a hook switched it off again
        EnableComponent(o->components_[i].get());
    }
    // A copy, because hooks may add, remove or reparent children during the walk. Each child is
    // therefore checked again for still belonging to this object before it is activated.
    std::vector<GameObject*> kids = o->children_;
    for (GameObject* k : kids)
        if (k->activeSelf_ && !k->pendingDestroy_ && k->parent_ == o && o->activeInHierarchy()) Activate(k);
}

void Lifecycle::Deactivate(GameObject* o) {
    // Components go before children here too, so a parent's OnDisable runs ahead of those of its
    // descendants.
    for (size_t i = 0; i < o->components_.size(); ++i) DisableComponent(o->components_[i].get());
    std::vector<GameObject*> kids = o->children_;
    for (GameObject* k : kids)
        if (k->activeSelf_ && k->parent_ == o) Deactivate(k);
}

// Every component of the set is disabled first, then each gets OnDestroy and loses its routines
// and pending calls. `each(f)` applies f to every component of the set.
template <class EachComponent>
void Lifecycle::TearDown(EachComponent each) {
    // Two full passes: by the time the first OnDestroy runs, each component of the set has been
    // disabled, so no member of a dying tree is still enabled while another is being destroyed.
    each([](Component* c) { DisableComponent(c); });
    each([](Component* c) {
        // A component that never had Awake, such as one on an object that was never active, gets
        // no OnDestroy either. Routines are stopped again afterwards because OnDestroy may have
        // started new ones.
        if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
        RoutineScheduler::StopAll(*c);
        RoutineScheduler::CancelInvokes(*c);
    });
}

void Lifecycle::MarkTree(GameObject* o) {
    // Marking the descendants as well keeps a later MarkDestroyed on one of them from queueing it
    // separately. A child queued before its parent stays in the queue, and tornDown_ settles that
    // case.
    o->pendingDestroy_ = true;
    o->Object::MarkDestroyed();
    for (auto& c : o->components_) c->Object::MarkDestroyed();
    for (GameObject* child : o->children_) MarkTree(child);
}

void Lifecycle::MarkDestroyed(GameObject* object) {
    if (object->pendingDestroy_) return;
    MarkTree(object);
    Q().objectQueue.push_back(object);
}

void Lifecycle::MarkDestroyed(Component* c) {
    if (c->IsDestroyed()) return;
    c->Object::MarkDestroyed();
    Q().componentQueue.push_back(c);
}

// Works on q.torn in two steps: surviving parents drop their torn children, then the scenes drop
// the owning pointers, which frees the objects. Three torn siblings add their parent three times;
// SortUnique leaves it once, so its child list is filtered once.
void Lifecycle::FreeTornObjects(Queues& q) {
    // Unhooking and freeing once per round keeps destroying n objects linear.
    q.parents.clear();
    q.scenes.clear();
    for (GameObject* o : q.torn) {
        // A parent that is itself torn down is about to be freed, so its child list needs no
        // repair.
        if (o->parent_ && !o->parent_->tornDown_) q.parents.push_back(o->parent_);
        q.scenes.push_back(o->scene_);
    }
    SortUnique(q.parents);
    SortUnique(q.scenes);
    for (GameObject* p : q.parents) std::erase_if(p->children_, [](GameObject* k) { return k->tornDown_; });
    // Emptied before the objects are freed, so that the scratch list holds no dangling pointers.
    q.torn.clear();
    for (Scene* s : q.scenes) std::erase_if(s->objects_, [](const auto& o) { return o->tornDown_; });
}

void Lifecycle::ProcessDestroyQueue() {
    Queues& q = Q();
    // In rounds: what the hooks of one round destroy goes in the next.
    while (!q.objectQueue.empty() || !q.componentQueue.empty()) {
        // The count is fixed before any hook runs. Entries that hooks append land behind it and
        // survive the erase below: with 2 queued and 1 added, the first 2 are erased and the third
        // waits for the next round.
        const size_t components = q.componentQueue.size();
        for (size_t i = 0; i < components; ++i) {
            Component* c = q.componentQueue[i];
            TearDown([c](auto f) { f(c); });
            auto& list = c->owner_->components_;
            // The owner's list holds the owning pointer, so this erase frees the component. It
            // comes after the teardown, whose hooks still need the component alive.
            list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
        }
        q.componentQueue.erase(q.componentQueue.begin(), q.componentQueue.begin() + components);

        const size_t roots = q.objectQueue.size();
        for (size_t i = 0; i < roots; ++i) {
            GameObject* root = q.objectQueue[i];
            if (root->tornDown_) continue;                      // it went with an earlier root's tree
            std::vector<GameObject*> tree = std::move(q.tree);  // a hook may destroy again
            tree.clear();
            CollectTree(root, tree);
            // A subtree torn down earlier in this round is still linked until the round ends.
            std::erase_if(tree, [](GameObject* o) { return o->tornDown_; });
            // Later roots of this round, later trees and FreeTornObjects all go by this flag,
            // which is how an object reachable from two queued roots is torn down once.
            for (GameObject* o : tree) o->tornDown_ = true;
            TearDown([&tree](auto f) {
                for (GameObject* o : tree)
                    for (size_t k = 0; k < o->components_.size(); ++k) f(o->components_[k].get());
            });
            q.torn.insert(q.torn.end(), tree.begin(), tree.end());
            // Hands the buffer back, so the next root reuses its capacity.
            q.tree = std::move(tree);
        }
        // The entries leave the queue before FreeTornObjects releases what they point at.
        q.objectQueue.erase(q.objectQueue.begin(), q.objectQueue.begin() + roots);
        FreeTornObjects(q);
    }
}

void Lifecycle::DestroyAll(Scene& scene) {
    // Raw pointers are copied out first, because hooks may add objects to the scene and reallocate
    // its list. Nothing in the copy is freed until the clear at the end.
    std::vector<GameObject*> all;
    all.reserve(scene.objects_.size());
    for (auto& o : scene.objects_) all.push_back(o.get());
    // The whole scene is marked before the first hook, so a handle to any of these objects or
    // components already answers null inside the hooks.
    for (GameObject* o : all) {
        o->pendingDestroy_ = true;
        o->Object::MarkDestroyed();
        for (auto& c : o->components_) c->Object::MarkDestroyed();
    }
    TearDown([&all](auto f) {
        for (GameObject* o : all)
            for (size_t k = 0; k < o->components_.size(); ++k) f(o->components_[k].get());
    });
    // Hooks above may have made and destroyed objects in this scene; they go too, without hooks.
    Queues& q = Q();
    // Queue entries pointing into this scene must go while the objects still exist: the filters
    // read scene_ through them, and ProcessDestroyQueue would otherwise follow freed pointers.
    std::erase_if(q.objectQueue, [&scene](GameObject* o) { return o->scene_ == &scene; });
    std::erase_if(q.componentQueue, [&scene](Component* c) { return c->owner_->scene_ == &scene; });
    scene.objects_.clear();
}

void Lifecycle::Forget(Component* c) {
    if (!ServiceSlot<Queues>::Installed()) return;
    Queues& q = Q();
    // Nulling keeps the other components' slot numbers right and does not shift a list that a pass
    // is walking. updateHoles asks the next frame to close the gaps.
    if (c->startSlot_ >= 0) q.startQueue[c->startSlot_] = nullptr;
    if (c->updateSlot_ >= 0) {
        q.updateList[c->updateSlot_] = nullptr;
        q.updateHoles = true;
    }
    c->startSlot_ = c->updateSlot_ = -1;
    if (c->routines_ || c->invokes_) RoutineScheduler::Forget(*c);
}

void Lifecycle::RunStartsAndUpdates() {
    Queues& q = Q();
    // Hooks run in the order of the loaded scenes' object lists (persistent set first), then in
    // the order of each object's components.
    auto before = [](const Component* a, const Component* b) {
        auto key = [](const Component* c) {
            // The flag is negated because false sorts before true: a persistent object with stamp
            // 9 gives (false, 9) and precedes an ordinary one with stamp 2, (true, 2). Instance
            // ids order the components within one object.
            return std::tuple(!c->owner_->scene_->persistent, c->owner_->sceneOrder_, c->InstanceId());
        };
        return key(a) < key(b);
    };
    auto reindex = [](std::vector<Component*>& list, int32_t Component::*slot) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]) list[i]->*slot = static_cast<int32_t>(i);
    };

    if (!q.startQueue.empty()) {
        // Nulls must go before the sort, which dereferences each entry, and the slots are
        // rewritten after it because entries have moved.
        std::erase(q.startQueue, nullptr);
        std::sort(q.startQueue.begin(), q.startQueue.end(), before);
        reindex(q.startQueue, &Component::startSlot_);
        const size_t waiting = q.startQueue.size();
        const size_t firstNew = q.updateList.size();
        for (size_t i = 0; i < waiting; ++i) {
            Component* c = q.startQueue[i];
            if (!c) continue;  // freed by an earlier Start
            q.startQueue[i] = nullptr;
            // Giving up the slot before the checks matters for a component that is disabled by
            // now: it leaves the queue unstarted, and the next EnableComponent can queue it again.
            c->startSlot_ = -1;
            if (!c->enabledState_ || c->started_ || c->IsDestroyed() || !c->owner_->activeInHierarchy())
                continue;
            c->started_ = true;
            Guarded(c, "Start", [c] { c->Start(); });
            // Joining the update list does not depend on still being enabled. A component that
            // Start disabled keeps its place, and the update loop passes over it until it is
            // enabled again.
            if (c->overridesUpdate_ && !c->IsDestroyed()) {
                c->updateSlot_ = static_cast<int32_t>(q.updateList.size());
                q.updateList.push_back(c);
            }
        }
        // Components enabled during the pass wait for the next frame.
        q.startQueue.erase(q.startQueue.begin(), q.startQueue.begin() + waiting);
        // The erase moved the remaining entries down: with 5 waiting, a component queued during
        // the pass at slot 5 is now at slot 0.
        reindex(q.startQueue, &Component::startSlot_);
        if (firstNew > 0 && firstNew < q.updateList.size() && q.updateList[firstNew - 1] &&
            before(q.updateList[firstNew], q.updateList[firstNew - 1]))
            q.updateUnsorted = true;
    }

    if (q.updateHoles || q.updateUnsorted) {
        std::erase(q.updateList, nullptr);
        // Removing nulls keeps the order of the rest, so holes alone need no sort.
        if (q.updateUnsorted) std::sort(q.updateList.begin(), q.updateList.end(), before);
        reindex(q.updateList, &Component::updateSlot_);
        q.updateHoles = q.updateUnsorted = false;
    }
    // The list does not grow during the pass; one freed meanwhile leaves a null.
    for (size_t i = 0, n = q.updateList.size(); i < n; ++i) {
        Component* c = q.updateList[i];
        if (c && c->enabledState_ && !c->IsDestroyed()) Guarded(c, "Update", [c] { c->Update(); });
    }
}

void Lifecycle::BroadcastFocus(bool hasFocus) {
    for (GameObject* o : AllObjects())
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // Only enabledState_ counts, so a component that is enabled but still waiting for its
            // Start hears this too.
            if (c->enabledState_ && !c->IsDestroyed())
                Guarded(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(hasFocus); });
        }
}

void Lifecycle::BroadcastQuit() {
    for (GameObject* o : AllObjects())
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // As with focus, components still waiting for Start are included and disabled ones are
            // not.
            if (c->enabledState_ && !c->IsDestroyed())
                Guarded(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
        }
}

void Lifecycle::MoveTree(GameObject* root, Scene& to) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    Queues& q = Q();
    for (GameObject* o : tree) {
        if (o->scene_ == &to) continue;
        auto& from = o->scene_->objects_;
        auto it = std::find_if(from.begin(), from.end(), [o](auto& p) { return p.get() == o; });
        // Only the owning pointer changes lists. The object keeps its address, so handles, parent
        // links and queue entries stay valid.
        to.objects_.push_back(std::move(*it));
        from.erase(it);
        o->scene_ = &to;
        // Fresh stamps put the tree behind what the scene already holds: with the counter at 20, a
        // parent stamped 3 and its child stamped 8 become 21 and 22.
        o->sceneOrder_ = ++q.nextSceneOrder;
        // The sort keys have changed, so the update list must be sorted again. The start queue
        // needs no flag, as it is sorted whenever it is drained.
        q.updateUnsorted = true;
    }
}

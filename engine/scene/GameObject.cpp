/*
 * Keeps the parent and child links and the cached active state in step, and asks Lifecycle to run
 * hooks when that state changes. SetActive and SetParent share one order: note the old state,
 * change the flag or link, refresh the subtree, then activate or deactivate if the result differs.
 * Hooks therefore see a tree that is already up to date. Both forms of AddComponent end in Attach,
 * which sets owner and type before the component can be enabled.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/Lifecycle.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Scene& scene = parent ? *parent->scene_ : SceneManager::ActiveScene();
    return Lifecycle::NewObject(scene, std::move(name), parent);
}

GameObject::~GameObject() = default;

void GameObject::RefreshHierarchy() {
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // Children depend on this object only through this value, so an unchanged result ends the
    // walk: switching off a root stops at a child that was already inactive.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (GameObject* child : children_) child->RefreshHierarchy();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    bool was = activeInHierarchy();
    activeSelf_ = value;
    RefreshHierarchy();
    if (pendingDestroy_) return;  // going away: no more hooks
    bool now = activeInHierarchy();
    if (was == now) return;
    if (now)
        Lifecycle::Activate(this);
    else
        Lifecycle::Deactivate(this);
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_ || newParent == this) return;
    // Climbs from the new parent to its root. Meeting this object there would close a loop, and
    // walks along parent_ such as root() would never end.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this)
            throw std::invalid_argument("SetParent: '" + name + "' cannot become its own descendant");
    bool was = activeInHierarchy();
    if (parent_) {
        auto& siblings = parent_->children_;
        // Relies on a child being listed in its parent's children_; erasing at end() is undefined.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        // Without a new parent the scene stays as it is, so the object becomes a root where it
        // already lives.
        if (newParent->scene_ != scene_) Lifecycle::MoveTree(this, *newParent->scene_);
    }
    RefreshHierarchy();
    if (pendingDestroy_) return;
    bool now = activeInHierarchy();
    if (was && !now) Lifecycle::Deactivate(this);
    if (!was && now) Lifecycle::Activate(this);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

std::string GameObject::Path() const {
    std::string path = name;
    // Builds from the leaf up: "Lamp", then "Room/Lamp", then "House/Room/Lamp".
    for (const GameObject* p = parent_; p; p = p->parent_) path = p->name + "/" + path;
    return path;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* info = Registry::Find(typeName);
    if (!info)
        throw std::invalid_argument("AddComponent: no component type named '" + std::string(typeName) + "'");
    return Attach(info->create(), info, info->overridesUpdate);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    // Destroyed components may still be in the list, and one of an unregistered type has no
    // TypeInfo to compare.
    for (const auto& c : components_)
        if (!c->IsDestroyed() && c->GetTypeInfo() && c->GetTypeInfo()->name == typeName) return c.get();
    return nullptr;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type,
                              bool overridesUpdate) {
    // Taken before the move below, which leaves `component` empty.
    Component* c = component.get();
    c->owner_ = this;
    c->type_ = type;
    c->overridesUpdate_ = overridesUpdate;
    components_.push_back(std::move(component));
    if (activeInHierarchy() && !pendingDestroy_) Lifecycle::EnableComponent(c);
    return c;
}

const TypeInfo* GameObject::TypeInfoOf(const std::type_info& type) {
    return Registry::Find(std::type_index(type));
}

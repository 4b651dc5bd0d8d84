#pragma once
// A node of the scene graph: name, tag, active flag, parent and children, a transform and the
// components attached to it. It holds no behaviour of its own.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Vector.h"

class Scene;

class GameObject final : public Object {
public:
    // Creates an active object under `parent` (in the parent's scene), or at the root of the active
    // scene when parent is null.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    std::string name;     // the object's name; paths are made of names
    std::string tag;      // free text matched by CompareTag
    Transform transform{this};  // relative to the parent

    bool activeSelf() const { return activeSelf_; }  // own flag
    bool activeInHierarchy() const;                  // own flag and every ancestor's
    void SetActive(bool value);                      // runs the enable / disable hooks as needed
    bool CompareTag(std::string_view t) const { return tag == t; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* newParent);   // null makes it a root; moves it to the parent's scene
    GameObject* root();                      // topmost ancestor (itself for a root)
    std::string Path() const;                // names from the scene root joined by '/'
    Scene* scene() const { return scene_; }  // the scene that owns this object

    template <class T>
    T* AddComponent();                                   // default-constructed, registered type if known
    Component* AddComponent(std::string_view typeName);  // by registered type name; throws if unknown
    template <class T>
    T* GetComponent() const;                                   // first component of type T
    Component* GetComponent(std::string_view typeName) const;  // first with that registered name
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;  // depth first, self included
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Lifecycle;
    friend class SceneBuilder;
    Component* Attach(std::unique_ptr<Component> component, const TypeInfo* type);
    static const TypeInfo* TypeInfoOf(const std::type_info& type);

    bool activeSelf_ = true;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool pendingDestroy_ = false;
};

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(Attach(std::make_unique<T>(), TypeInfoOf(typeid(T))));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

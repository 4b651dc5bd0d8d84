#pragma once
// Base of every behaviour attached to a game object. The engine calls the hooks at fixed moments:
// Awake when the component first becomes active (or is created on an active object), OnEnable and
// OnDisable as it becomes active and inactive, Start before its first Update, OnDestroy when it goes.

#include <string>
#include <string_view>

#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

class GameObject;
class Collider;
class TypeInfo;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return owner_; }      // the object this component is attached to
    Transform& transform() const;                          // the owner's transform
    const TypeInfo* GetTypeInfo() const { return type_; }  // registry entry, null if unregistered
    std::string TypeName() const;                          // registered type name, or "Component"

    bool enabled() const { return enabled_; }  // own switch, independent of the object's
    void SetEnabled(bool value);               // runs OnEnable / OnDisable when the object is active
    bool isActiveAndEnabled() const;           // enabled, on an object active in the hierarchy

    virtual void Awake() {}                                // first activation
    virtual void OnEnable() {}                             // became active and enabled
    virtual void Start() {}                                // before the first Update
    virtual void Update() {}                               // once a frame while active and enabled
    virtual void OnDisable() {}                            // became inactive or disabled
    virtual void OnDestroy() {}                            // the component is being destroyed
    virtual void OnTriggerEnter(Collider& /*other*/) {}    // a collider of this object touched other
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}  // the application gained or lost focus
    virtual void OnApplicationQuit() {}                    // the application is quitting

    // Starts a timed routine on this component; it runs at once up to its first wait. A component
    // that is not active and enabled cannot start routines (logged, the routine is dropped).
    void StartRoutine(Routine routine);
    void StopAllRoutines();  // ends every routine of this component at its current wait

    // Calls the registered operation `operation` of this component after `delay` seconds of game time.
    void Invoke(std::string_view operation, float delay);
    void CancelInvoke();  // drops every pending Invoke of this component

    template <class T>
    T* GetComponent() const;  // first component of type T on the same object

private:
    friend class GameObject;
    friend class Lifecycle;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;        // Awake has run
    bool enabledState_ = false;  // OnEnable has run without a matching OnDisable
    bool started_ = false;       // Start has run
};

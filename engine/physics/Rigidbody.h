#pragma once
// Marks an object (and its children) as moving for the physics: its colliders are re-placed every
// frame and tested against the static ones. No forces: game code moves the transform.

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class Rigidbody : public Component {
public:
    bool isKinematic = true;  // moved by game code (the only kind there is)

    void OnEnable() override;   // colliders below become moving
    void OnDisable() override;  // and static again

    static void Register(ClassBinder<Rigidbody>& c);
};

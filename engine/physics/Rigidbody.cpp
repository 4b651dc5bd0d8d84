/*
 * Has the physics look again at each collider on the body's object and its descendants when the
 * body is enabled or disabled.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

namespace {
// Goes down the whole subtree, since one body makes the colliders of all its children moving.
void Reclassify(GameObject* o) {
    for (const auto& c : o->components())
        if (auto* collider = dynamic_cast<Collider*>(c.get())) Physics::MovingChanged(collider);
    for (GameObject* child : o->children()) Reclassify(child);
}
}  // namespace

void Rigidbody::OnEnable() {
    Reclassify(gameObject());
}

void Rigidbody::OnDisable() {
    Reclassify(gameObject());
}

void Rigidbody::Register(ClassBinder<Rigidbody>& c) {
    c.Field("isKinematic", &Rigidbody::isKinematic);
}

#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"

void Collider::OnEnable() {
    Physics::Add(this);
}

void Collider::OnDisable() {
    Physics::Remove(this);
}

void Collider::OnDestroy() {
    Physics::Remove(this);
}

void Collider::Register(ClassBinder<Collider>& c) {
    c.Field("isTrigger", &Collider::isTrigger);
    c.Field("size", &Collider::size);
    c.Field("center", &Collider::center);
}

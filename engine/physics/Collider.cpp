/*
 * Binds the collider's trigger flag and box shape to their field names.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Registry.h"

void Collider::Register(ClassBinder<Collider>& c) {
    c.Field("isTrigger", &Collider::isTrigger);
    c.Field("size", &Collider::size);
    c.Field("center", &Collider::center);
}

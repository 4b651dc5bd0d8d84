#pragma once
// A trigger volume. Contacts are reported by the physics (or the runner's `touch`) and delivered in
// the contact phase of the frame as OnTriggerEnter to the components of both objects. A disabled
// collider, or one on an inactive object, takes part in no contact.

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Vector.h"

class Collider : public Component {
public:
    bool isTrigger = true;
    Vec3 size{1, 1, 1};  // box extents, for the physics

    static void Register(ClassBinder<Collider>& c);
};

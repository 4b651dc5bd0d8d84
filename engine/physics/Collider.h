#pragma once
// A box volume: `size` metres along its object's local axes, centred at `center` (local), placed by
// the object's world transform (rotation and scale included). Each frame after movement the physics
// finds pairs that began to overlap, at least one of them a trigger, and delivers OnTriggerEnter to
// the components of both objects (see Physics). A disabled collider, or one on an inactive object,
// takes part in no contact.
//
// A collider is static unless it or an ancestor carries a Rigidbody: static boxes are read at the
// first contact phase after they enable and sit in the broad phase's grid; two static colliders
// never report each other, so a moving object needs a Rigidbody on it or above it. (A static box
// that is moved anyway is found again by a slow periodic re-check, and the log says so once.)
// Disabling it ends the pairs it was in, so it enters again when it is back.

#include "engine/physics/Physics.h"
#include "engine/scene/JoinedWhileEnabled.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"

class Collider : public JoinedWhileEnabled<Collider, Physics> {
public:
    bool isTrigger = true;
    Vec3 size{1, 1, 1};    // box extents, metres, local axes
    Vec3 center{0, 0, 0};  // box centre, local

    static void Register(ClassBinder<Collider>& c);

private:
    friend class Physics;
    int physicsSlot_ = -1;
};

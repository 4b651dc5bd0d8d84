#pragma once
// Keeps its object behind and above a target, looking at it: the riding camera. It eases towards
// its place so turns and respawns do not jerk the view, and snaps there on its first frame.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

class FollowCamera : public Component {
public:
    Handle<GameObject> target;  // the horse's root
    float distance = 8;         // metres behind the target
    float height = 3.5f;        // metres above it
    float lookHeight = 1.5f;    // the point looked at, above the target's origin
    float smoothing = 6;        // larger follows faster; 0 snaps every frame

    void Update() override;

    static void Register(ClassBinder<FollowCamera>& c);

private:
    bool placed_ = false;
};

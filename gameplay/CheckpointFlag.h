#pragma once
// A flag on a pole beside a checkpoint arch: it hangs low and grey until the rider passes the
// checkpoint (whose object goes off then), then runs up the pole in `passedColor` and flies.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"

class CheckpointFlag : public Component {
public:
    Handle<GameObject> checkPoint;  // the checkpoint this flag belongs to
    Handle<GameObject> cloth;       // the flag itself, a child of this object
    float loweredHeight = 1.2f;     // metres up the pole
    float raisedHeight = 3.4f;
    float raiseSeconds = 0.8f;
    Color passedColor{0.3f, 0.85f, 0.35f, 1};

    void Start() override;
    void Update() override;

    bool raised() const { return raise_ >= 1; }

    static void Register(ClassBinder<CheckpointFlag>& c);

private:
    float raise_ = -1;  // < 0: not passed; 0..1 on the way up
    float time_ = 0;
};

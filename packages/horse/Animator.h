#pragma once
// Plays the horse's animation states. The gaits, the jump and the lean into turns follow the horse
// controller's motion through a GaitModel; "Neigh" (a rear at the finish) and "Stumble" (a hazard
// hit) are played by name. Each frame the model's pose is put on the model's parts: a part named as
// a skeleton joint takes that joint's rotation on top of its rest rotation from the scene, and a
// model of parts without the full skeleton takes the legs' upper joints on the rig's leg parts, the
// tail's first joint on its tail and the root's lean on its body. The physics root (the controller's
// object) is never turned by the animation.

#include <string>
#include <vector>

#include "packages/horse/Avatar.h"
#include "packages/horse/GaitModel.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"

class GameObject;

class Animator : public Component {
public:
    Avatar avatar;                      // the rig; CharacterSelector may replace it
    std::string currentState = "Idle";  // the state playing now
    float stateTime = 0;                // seconds of game time in the current state

    // Plays `stateName` from its start; a state the rig does not have is refused with a warning.
    // A gait or "Jump" played by name is shown until the motion says otherwise.
    void Play(const std::string& stateName);
    void SetAvatar(const Avatar& rig);  // re-binds the parts on the next frame

    void Update() override;

    const GaitModel& gait() const { return model_; }  // the pose and the legs' cycle, for drawing and tests

    static void Register(ClassBinder<Animator>& c);

private:
    struct Part {
        Handle<GameObject> object;
        int joint = 0;     // index in the pose
        Vec3 rest;         // the part's rotation in the scene
        bool add = false;  // adds to a part another joint also drives (the root's lean on the body)
    };
    void Bind();  // finds the parts the rig names
    GameObject* Model() const;
    Vec3 RestOf(GameObject* part) const;

    GaitModel model_;
    std::vector<Part> parts_;
    std::vector<std::pair<Handle<GameObject>, Vec3>> rests_;  // every part's rest, taken once
    Handle<GameObject> modelObject_;
    bool bound_ = false;
};

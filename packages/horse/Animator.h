#pragma once
// Plays the horse's animation states on a model built of primitive parts. Locomotion states follow
// the horse controller's pace and swing the legs by the gait's phase; "Jump" tucks the legs while
// in the air; "Neigh", once played, rears the body until another state is played.

#include <string>
#include <vector>

#include "packages/horse/Avatar.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

class GameObject;

class Animator : public Component {
public:
    Avatar avatar;                      // the rig; CharacterSelector may replace it
    std::string currentState = "Idle";  // the state playing now
    float stateTime = 0;                // seconds of game time in the current state

    // Plays `stateName` from its start; a state the rig does not have is refused with a warning.
    void Play(const std::string& stateName);
    void SetAvatar(const Avatar& rig);  // re-binds the parts on the next frame

    void Update() override;

    static void Register(ClassBinder<Animator>& c);

private:
    void Bind();  // finds the parts the rig names
    GameObject* Model() const;

    std::vector<Handle<GameObject>> legs_;
    Handle<GameObject> body_, neck_, tail_;
    Handle<GameObject> model_;
    bool bound_ = false;
    bool manual_ = false;  // a state was played by name, so the pace no longer drives it
    float phase_ = 0;      // gait cycle, 0..1
};

#pragma once
// The rider on a horse: turns what its trigger volume touches (coins, hazards, checkpoints, the
// finish and the start line) into the hub's events, and owns the rider's health, which is shared by
// every rider and lasts for the whole run of the program. A hazard turns the rider's collider off
// for kColliderOffSeconds, so the courses keep their last checkpoint far enough before the finish.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"

class Collider;
class GameObject;

class PlayerBehaviour : public Component {
public:
    static inline int32_t playerHealth = 3;          // hazards the rider may still survive; never restored
    static constexpr float kColliderOffSeconds = 4;  // after a hazard, before the next contact

    Handle<GameObject> lastCheckPoint;       // position marker of the last checkpoint passed
    Handle<GameObject> particles;            // finish effects
    Handle<GameObject> mainCamera;           // the gameplay camera object, off at the finish
    Handle<GameObject> coinCollectParticle;  // coin pick-up effect
    int32_t horseNum = 0;                    // index in the level controller's horses

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

    // Off the course: back at the last checkpoint (or at `fallback` before the first one) as a
    // hazard puts the rider back, but costing no health. Nothing once the rider has finished.
    void PutBackOnCourse(GameObject* fallback);

    static void Register(ClassBinder<PlayerBehaviour>& c);

private:
    void OnPlayerGetDamage();
    void OnFinish();
    void MoveRootTo(const GameObject& marker);
    template <class T>
    T* FindUpwards() const;  // on the rider's object or one of its parents
    bool finished_ = false;
};

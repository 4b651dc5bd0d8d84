#pragma once
// The rider on a horse: turns what its trigger volume touches (coins, hazards, checkpoints, the
// finish and the start line) into the hub's events, and owns the rider's health, which is shared by
// every rider and carries over from level to level until it is spent: a level that would start with
// none (after the fail panel) starts with full health again. A hazard turns the rider's collider off
// for kColliderOffSeconds, so the courses keep their last checkpoint far enough before the finish.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"

class Collider;
class GameObject;

class PlayerBehaviour : public Component {
public:
    static constexpr int32_t kFullHealth = 3;
    static inline int32_t playerHealth = kFullHealth;  // hazards the rider may still survive
    static constexpr float kColliderOffSeconds = 4;    // after a hazard, before the next contact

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

    // At the start of a level: health spent in an earlier one is full again; what is left carries on.
    static void RefillSpentHealth();

    static void Register(ClassBinder<PlayerBehaviour>& c);

private:
    void OnPlayerGetDamage();
    void OnFinish();
    void MoveRootTo(const GameObject& marker);
    template <class T>
    T* FindUpwards() const;  // on the rider's object or one of its parents
    bool finished_ = false;
};

/*
 * Turns a rider's orders into motion of the object's transform, one step per frame. Update reads
 * the sibling HorseInput, settles speed first, then heading, then ground position, then height,
 * each step using the result of the one before. Jump and the sprint calls only change state, which
 * Update and topSpeed act on, so input and authored events can share them.
 */
#include "packages/horse/HorseController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "packages/horse/HorseInput.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

void HorseController::Register(ClassBinder<HorseController>& c) {
    c.Field("walkSpeed", &HorseController::walkSpeed);
    c.Field("trotSpeed", &HorseController::trotSpeed);
    c.Field("canterSpeed", &HorseController::canterSpeed);
    c.Field("gallopSpeed", &HorseController::gallopSpeed);
    c.Field("acceleration", &HorseController::acceleration);
    c.Field("braking", &HorseController::braking);
    c.Field("coastDrag", &HorseController::coastDrag);
    c.Field("turnSpeed", &HorseController::turnSpeed);
    c.Field("fullTurnSpeed", &HorseController::fullTurnSpeed);
    c.Field("softGroundPace", &HorseController::softGroundPace);
    c.Field("jumpSpeed", &HorseController::jumpSpeed);
    c.Field("gravity", &HorseController::gravity);
    c.Field("groundHeight", &HorseController::groundHeight);
    c.Field("onSoftGround", &HorseController::onSoftGround);
    c.Operation("Jump", &HorseController::Jump);
    c.Operation("StartSprint", &HorseController::StartSprint);
    c.Operation("StopSprint", &HorseController::StopSprint);
}

void HorseController::Update() {
    const float dt = Time::deltaTime;
    if (dt <= 0) return;
    HorseInput* input = GetComponent<HorseInput>();
    const bool steered = input && input->isActiveAndEnabled();
    const float throttle = steered ? std::clamp(input->throttle, -1.0f, 1.0f) : 0.0f;
    const float steer = steered ? std::clamp(input->steer, -1.0f, 1.0f) : 0.0f;
    // Comes before the height step, so the take-off lifts the horse in this same frame.
    if (steered && input->jumpDown) Jump();

    // Pace: accelerate towards the ordered speed, brake on a backward order, coast without one.
    const float target = std::max(throttle, 0.0f) * topSpeed();
    if (speed_ < target) {
        speed_ = std::min(target, speed_ + acceleration * dt);
    } else {
        // With the input switched off nobody is riding: the horse pulls up as under a brake.
        const float slowing = !steered || throttle < 0 ? braking : (throttle > 0 ? acceleration : coastDrag);
        // Target is never negative, so braking ends at a halt, not in reverse. Throttle still held
        // above the target eases down at the acceleration rate: a sprint ended at 12 reaches 8 in
        // 0.8 s.
        speed_ = std::max(target, speed_ - slowing * dt);
    }

    // Reins turn a moving horse: the rate grows with the pace, nothing at a standstill.
    const float pace = fullTurnSpeed > 0 ? std::clamp(speed_ / fullTurnSpeed, 0.0f, 1.0f) : 1.0f;
    // With the defaults, full steer at 2 m/s gives 100 * 0.5 = 50 degrees a second.
    turnRate_ = steer * turnSpeed * pace;
    Transform& t = gameObject()->transform;
    // fmod keeps the sign, so left turns can leave a heading between -360 and 0.
    t.rotation.y = std::fmod(t.rotation.y + turnRate_ * dt, 360.0f);
    const Vec3 forward = Forward();
    t.position.x += forward.x * speed_ * dt;
    t.position.z += forward.z * speed_ * dt;

    // The ground holds the horse up; in the air gravity brings it back.
    if (!grounded_ || t.position.y > groundHeight) {
        // With the defaults a jump lasts about 0.7 s and peaks near 1.2 m.
        verticalSpeed_ -= gravity * dt;
        t.position.y += verticalSpeed_ * dt;
        grounded_ = false;
    }
    // Also lifts a grounded horse when groundHeight rises.
    if (t.position.y <= groundHeight) {
        t.position.y = groundHeight;
        verticalSpeed_ = 0;
        grounded_ = true;
    }
}

void HorseController::Jump() {
    if (!grounded_) return;
    // Needed while the height still equals groundHeight: otherwise Update would skip the air step
    // and zero the take-off speed.
    grounded_ = false;
    verticalSpeed_ = jumpSpeed;
}

void HorseController::StartSprint() {
    sprinting_ = true;
}

void HorseController::StopSprint() {
    sprinting_ = false;
}

float HorseController::topSpeed() const {
    const float top = sprinting_ ? gallopSpeed : canterSpeed;
    // On soft ground the defaults give 4.4 m/s, or 6.6 sprinting.
    return onSoftGround ? top * std::clamp(softGroundPace, 0.0f, 1.0f) : top;
}

HorseGait HorseController::gait() const {
    if (speed_ < 0.2f) return HorseGait::Idle;
    // Paces change halfway between neighbouring speeds, by default at 3.25, 6.25 and 10; this
    // relies on the speeds ascending.
    if (speed_ < (walkSpeed + trotSpeed) / 2) return HorseGait::Walk;
    if (speed_ < (trotSpeed + canterSpeed) / 2) return HorseGait::Trot;
    if (speed_ < (canterSpeed + gallopSpeed) / 2) return HorseGait::Canter;
    return HorseGait::Gallop;
}

Vec3 HorseController::Forward() const {
    // Heading is the rotation about the vertical axis; 0 faces +z, 90 faces +x.
    const float rad = gameObject()->transform.rotation.y * std::numbers::pi_v<float> / 180.0f;
    return {std::sin(rad), 0, std::cos(rad)};
}

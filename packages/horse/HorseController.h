#pragma once
// Moves a horse over the course: paces with acceleration and braking, steering, jumping and a
// sprint that authored events start and stop. It reads its orders from the HorseInput on the same
// object and keeps the horse on a flat ground height. Its own object is the horse's root, so its
// transform is the world transform. Deterministic for a fixed time step.
//
// A horse turns by moving forward: the steering rate grows with the speed up to `fullTurnSpeed`, so
// a horse standing still does not spin on the spot. On soft ground (off the track: the course tells
// it through `onSoftGround`) its top speed drops to `softGroundPace` of the usual one.

#include "packages/horse/HorseGait.h"
#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"

class HorseController : public Component {
public:
    float walkSpeed = 2;  // metres a second at each pace
    float trotSpeed = 4.5f;
    float canterSpeed = 8;         // top speed without sprint
    float gallopSpeed = 12;        // top speed while sprinting
    float acceleration = 5;        // metres a second, per second
    float braking = 10;            // slowing down under a brake order
    float coastDrag = 3;           // slowing down with no orders
    float turnSpeed = 100;         // degrees a second at full steering
    float fullTurnSpeed = 4;       // metres a second from which steering turns at the full rate
    float softGroundPace = 0.55f;  // share of the top speed left on soft ground
    float jumpSpeed = 7;           // upward speed at take-off
    float gravity = 20;            // downward acceleration in the air
    float groundHeight = 0;        // height of the course's ground
    bool onSoftGround = false;     // set each frame by whoever knows the course (off the track)

    void Update() override;

    void Jump();         // takes off when on the ground
    void StartSprint();  // top speed becomes gallopSpeed
    void StopSprint();   // back to canterSpeed

    float speed() const { return speed_; }       // forward speed, metres a second
    bool grounded() const { return grounded_; }  // not in a jump
    bool sprinting() const { return sprinting_; }
    float turnRate() const { return turnRate_; }            // degrees a second turned this frame, + right
    float verticalSpeed() const { return verticalSpeed_; }  // metres a second, + up
    float topSpeed() const;                                 // what full throttle reaches now
    HorseGait gait() const;                                 // from the speed
    Vec3 Forward() const;                                   // heading on the ground plane

    static void Register(ClassBinder<HorseController>& c);

private:
    float speed_ = 0;
    float verticalSpeed_ = 0;
    float turnRate_ = 0;
    bool grounded_ = true;
    bool sprinting_ = false;
};

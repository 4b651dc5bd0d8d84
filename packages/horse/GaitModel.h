#pragma once
// The horse's body language, made from its motion each frame: which gait it moves in (walk, trot,
// canter, gallop, blended across the speeds between them), where each leg is in its cycle, the
// jump's gather, flight and landing, the rear ("Neigh") and a stumble. The result is a pose: one
// rotation per joint of the horse-and-rider skeleton (Root, Body, Neck, Head, EarL/R, Tail1/2,
// LegFLUpper/Lower/Hoof and the other three legs, the rider's joints), relative to a rest pose in
// which every joint is unrotated, so a skinned model or a model of parts can take it as it is.
//
// The gaits keep a horse's footfall order: the walk is four-beat (left hind, left fore, right hind,
// right fore), the trot moves diagonal pairs, the canter is three-beat (outside hind; the other hind
// with the inside fore; the leading fore) and the gallop four-beat with a moment of suspension.
// Everything changes smoothly: gait weights follow the speed, overlays (jump, rear, stumble) ease in
// and out, so nothing pops from one frame to the next. Plain data, no scene access; deterministic.

#include <array>
#include <string_view>

#include "packages/horse/HorseGait.h"
#include "engine/scene/Vector.h"

class GaitModel {
public:
    // Legs in the order of every per-leg array: front left, front right, back left, back right.
    enum Leg { FL, FR, BL, BR, kLegs };
    enum class JumpPhase { None, Gather, Flight, Land };

    // What the horse did this frame (from its controller).
    struct Motion {
        float speed = 0;          // forward, metres a second
        bool grounded = true;     // not in a jump
        float verticalSpeed = 0;  // metres a second, + up
        float turnRate = 0;       // degrees a second, + right
    };

    GaitModel();

    // Speeds at which each gait is pure; between two of them the gaits blend.
    float walkSpeed = 2, trotSpeed = 4.5f, canterSpeed = 8, gallopSpeed = 12;
    float stride = 1.6f;  // metres of one walk cycle; the faster gaits reach further

    void Step(const Motion& motion, float dt);
    void Rear();     // "Neigh": up on the hind legs, pawing, until Settle
    void Stumble();  // a short stumble, then back to the gait
    void Settle();   // ends a rear

    std::string_view state() const;  // "Idle", "Walk", "Trot", "Canter", "Gallop", "Jump", "Neigh", "Stumble"
    HorseGait gait() const;          // the gait that weighs most
    float gaitWeight(HorseGait g) const;  // 0..1; the gaits' weights sum to 1
    JumpPhase jumpPhase() const { return jumpPhase_; }
    float cyclePhase() const { return phase_; }  // 0..1 through the gait's cycle
    float legPhase(Leg leg) const;               // 0 at the hoof's strike, 0..1
    bool inStance(Leg leg) const;                // the hoof is on the ground
    float lean() const { return lean_; }         // roll of the horse into a turn, degrees (+ left)

    // The pose, joint by joint; rotations in Euler degrees as Transform holds them (Z, X, Y order).
    struct Joint {
        std::string_view name;
        Vec3 rotation;
    };
    static constexpr int kJoints = 31;
    const std::array<Joint, kJoints>& pose() const { return pose_; }
    Vec3 Rotation(std::string_view joint) const;  // zero for a name not in the skeleton

    static std::string_view LegName(Leg leg);       // "LF", "RF", "LH", "RH"
    static int JointIndex(std::string_view joint);  // its place in pose(), -1 for none

private:
    void Pose(const Motion& motion);
    Vec3& At(std::string_view joint);

    std::array<float, 5> weights_{1, 0, 0, 0, 0};  // Idle, Walk, Trot, Canter, Gallop
    std::array<float, kLegs> strike_{};            // each leg's strike in the cycle, blended
    float duty_ = 1;                               // share of the cycle a hoof is down, blended
    float phase_ = 0;
    float moving_ = 0;  // 0 standing .. 1 in full stride

    JumpPhase jumpPhase_ = JumpPhase::None;
    float airTime_ = 0, landTime_ = 0;
    bool rearing_ = false;
    float rearTime_ = 0;
    float stumbleTime_ = -1;  // < 0: not stumbling
    float jumpWeight_ = 0, rearWeight_ = 0, stumbleWeight_ = 0;
    float lean_ = 0;
    float speedShare_ = 0;  // speed / gallopSpeed, 0..1

    std::array<Joint, kJoints> pose_{};
    std::array<Joint, kJoints> jumpPose_{};  // the jump's overlay, travelling between its phases
    bool jumpPosed_ = false;
    float dt_ = 0;
};

#include "packages/horse/GaitModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2 * kPi;

constexpr std::array<std::string_view, GaitModel::kJoints> kJointNames = {
    "Root",           "Body",           "Neck",           "Head",           "EarL",
    "EarR",           "Tail1",          "Tail2",          "LegFLUpper",     "LegFLLower",
    "LegFLHoof",      "LegFRUpper",     "LegFRLower",     "LegFRHoof",      "LegBLUpper",
    "LegBLLower",     "LegBLHoof",      "LegBRUpper",     "LegBRLower",     "LegBRHoof",
    "RiderHips",      "RiderTorso",     "RiderHead",      "RiderArmLUpper", "RiderArmLLower",
    "RiderArmRUpper", "RiderArmRLower", "RiderLegLUpper", "RiderLegLLower", "RiderLegRUpper",
    "RiderLegRLower"};

// One gait's shape. Strikes are the moments in the cycle each hoof lands (FL, FR, BL, BR).
struct Shape {
    std::array<float, 4> strike;
    float duty;        // share of the cycle each hoof is down
    float swing;       // degrees the upper leg sweeps either side of straight down
    float fold;        // degrees the knee and hock fold while a leg swings forward
    float reach;       // stride length, in walk strides
    float nod;         // degrees the neck nods
    int nodsPerCycle;  // the walk nods twice, the canter and gallop once, the trot not at all
    float rock;        // degrees the body rocks fore and aft
};

// Idle, Walk, Trot, Canter (right lead), Gallop (right lead). Each gait's strikes are shifted round
// the cycle so that no leg is half a cycle from its place in the next gait: blending two strikes
// half a cycle apart would have no way to go and would flip.
//   walk    LH .375  LF .625  RH .875  RF .125   four-beat, lateral sequence
//   trot    LF+RH 0  RF+LH .5                    diagonal pairs
//   canter  LH .8  LF+RH .1  RF .4               three-beat
//   gallop  LH .75  RH .85  LF .15  RF .25       four-beat, then suspension
constexpr std::array<Shape, 5> kShapes = {{
    {{0, 0, 0, 0}, 1.0f, 0, 0, 1.0f, 0, 0, 0},
    {{0.625f, 0.125f, 0.375f, 0.875f}, 0.65f, 16, 35, 1.0f, 5, 2, 0},
    {{0.0f, 0.5f, 0.5f, 0.0f}, 0.42f, 24, 60, 1.6f, 0, 0, 1},
    {{0.1f, 0.4f, 0.8f, 0.1f}, 0.36f, 32, 70, 2.2f, 9, 1, 5},
    {{0.15f, 0.25f, 0.75f, 0.85f}, 0.28f, 40, 85, 3.0f, 11, 1, 6},
}};

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float Wrap(float x) {
    x -= std::floor(x);
    return x >= 1 ? 0 : x;
}

// Moves `value` towards `target` with a time constant of `seconds`.
float Ease(float value, float target, float seconds, float dt) {
    if (seconds <= 0) return target;
    return value + (target - value) * (1 - std::exp(-dt / seconds));
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

constexpr std::array<std::string_view, 2> kFore = {"LegFL", "LegFR"};
constexpr std::array<std::string_view, 2> kHind = {"LegBL", "LegBR"};

// A pose to ease over the one under it: a copy whose joints' pitch is set by name.
struct Overlay {
    std::array<GaitModel::Joint, GaitModel::kJoints> joints;

    explicit Overlay(const std::array<GaitModel::Joint, GaitModel::kJoints>& under) : joints(under) {}

    void Set(std::string_view name, float pitch) {
        for (GaitModel::Joint& j : joints)
            if (j.name == name) j.rotation.x = pitch;
    }
    // A pair of legs: the upper joint, the knee or hock below it, the pastern and hoof.
    void Legs(const std::array<std::string_view, 2>& legs, float upper, float lower, float hoof) {
        for (std::string_view leg : legs) {
            for (GaitModel::Joint& j : joints) {
                if (!j.name.starts_with(leg)) continue;
                const std::string_view part = j.name.substr(leg.size());
                if (part == "Upper") j.rotation.x = upper;
                if (part == "Lower") j.rotation.x = lower;
                if (part == "Hoof") j.rotation.x = hoof;
            }
        }
    }
    void BlendInto(std::array<GaitModel::Joint, GaitModel::kJoints>& pose, float weight) const {
        for (int i = 0; i < GaitModel::kJoints; ++i)
            pose[i].rotation = Lerp(pose[i].rotation, joints[i].rotation, weight);
    }
};

}  // namespace

GaitModel::GaitModel() {
    for (int i = 0; i < kJoints; ++i) pose_[i] = {kJointNames[i], {}};
}

int GaitModel::JointIndex(std::string_view joint) {
    for (int i = 0; i < kJoints; ++i)
        if (kJointNames[i] == joint) return i;
    return -1;
}

std::string_view GaitModel::LegName(Leg leg) {
    switch (leg) {
        case FL:
            return "LF";
        case FR:
            return "RF";
        case BL:
            return "LH";
        case BR:
            return "RH";
        case kLegs:
            break;
    }
    return "";
}

void GaitModel::Rear() {
    rearing_ = true;
    rearTime_ = 0;
}

void GaitModel::Stumble() {
    stumbleTime_ = 0;
}

void GaitModel::Settle() {
    rearing_ = false;
}

HorseGait GaitModel::gait() const {
    const auto most = std::max_element(weights_.begin(), weights_.end());
    return static_cast<HorseGait>(most - weights_.begin());
}

float GaitModel::gaitWeight(HorseGait g) const {
    return weights_[static_cast<size_t>(g)];
}

std::string_view GaitModel::state() const {
    if (stumbleTime_ >= 0) return "Stumble";
    if (rearing_) return "Neigh";
    if (jumpPhase_ != JumpPhase::None) return "Jump";
    return HorseGaitName(gait());
}

float GaitModel::legPhase(Leg leg) const {
    return Wrap(phase_ - strike_[leg]);
}

bool GaitModel::inStance(Leg leg) const {
    if (jumpPhase_ == JumpPhase::Flight) return false;
    return legPhase(leg) < duty_;
}

void GaitModel::Step(const Motion& motion, float dt) {
    dt = std::max(dt, 0.0f);
    const float speed = std::max(motion.speed, 0.0f);
    speedShare_ = gallopSpeed > 0 ? std::clamp(speed / gallopSpeed, 0.0f, 1.0f) : 0;

    // Gait weights: pure near each gait's own speed, cross-fading over the middle half of the gap.
    const std::array<float, 5> speeds = {0, walkSpeed, trotSpeed, canterSpeed, gallopSpeed};
    std::array<float, 5> w{};
    moving_ = Smooth(0.1f, 0.6f, speed);
    w[0] = 1 - moving_;
    float remaining = moving_;
    for (int g = 1; g < 5 && remaining > 0; ++g) {
        float up = 0;
        if (g < 4) {
            const float mid = (speeds[g] + speeds[g + 1]) / 2, band = (speeds[g + 1] - speeds[g]) / 4;
            up = Smooth(mid - band, mid + band, speed);
        }
        w[g] = remaining * (1 - up);
        remaining *= up;
    }
    // The walk's weight carries the standing horse's legs too: the cycle slows to a halt, the legs
    // come to rest with it.
    weights_ = w;

    // Blend the shapes of the moving gaits: strikes on the circle, the rest linearly.
    float duty = 0, reach = 0, totalMoving = 0;
    std::array<float, 4> cx{}, sy{};
    for (int g = 1; g < 5; ++g) {
        const float wg = g == 1 ? w[1] + w[0] : w[g];
        if (wg <= 0) continue;
        totalMoving += wg;
        duty += kShapes[g].duty * wg;
        reach += kShapes[g].reach * wg;
        for (int leg = 0; leg < 4; ++leg) {
            cx[leg] += std::cos(kTwoPi * kShapes[g].strike[leg]) * wg;
            sy[leg] += std::sin(kTwoPi * kShapes[g].strike[leg]) * wg;
        }
    }
    duty_ = totalMoving > 0 ? duty / totalMoving : 1;
    for (int leg = 0; leg < 4; ++leg) strike_[leg] = Wrap(std::atan2(sy[leg], cx[leg]) / kTwoPi);
    const float strideLength = std::max(0.1f, stride * (totalMoving > 0 ? reach / totalMoving : 1));
    phase_ = Wrap(phase_ + speed / strideLength * dt);

    // The jump: a gather as the hind legs push off, the flight with legs tucked, a landing.
    if (!motion.grounded) {
        airTime_ += dt;
        jumpPhase_ = airTime_ < 0.15f && motion.verticalSpeed > 0 ? JumpPhase::Gather : JumpPhase::Flight;
        landTime_ = 0;
    } else if (jumpPhase_ == JumpPhase::Gather || jumpPhase_ == JumpPhase::Flight) {
        jumpPhase_ = JumpPhase::Land;
        airTime_ = 0;
    } else if (jumpPhase_ == JumpPhase::Land) {
        landTime_ += dt;
        if (landTime_ >= 0.3f) jumpPhase_ = JumpPhase::None;
    }
    if (rearing_) rearTime_ += dt;
    if (stumbleTime_ >= 0) {
        stumbleTime_ += dt;
        if (stumbleTime_ >= 0.7f) stumbleTime_ = -1;
    }
    // Overlays come in fast (a jump is quick) and hand back to the stride more gently.
    auto overlay = [dt](float weight, bool on, float in, float out) {
        return Ease(weight, on ? 1.0f : 0.0f, on ? in : out, dt);
    };
    jumpWeight_ = overlay(jumpWeight_, jumpPhase_ != JumpPhase::None, 0.06f, 0.15f);
    rearWeight_ = overlay(rearWeight_, rearing_, 0.12f, 0.2f);
    stumbleWeight_ = overlay(stumbleWeight_, stumbleTime_ >= 0, 0.06f, 0.15f);

    // Into a turn the horse leans as a rider would feel it: more the faster and the tighter.
    const float sideways = speed * motion.turnRate * kPi / 180;  // metres a second squared
    const float bank = std::clamp(std::atan(sideways / 9.81f) * 180 / kPi * 0.6f, -18.0f, 18.0f);
    lean_ = Ease(lean_, motion.grounded ? -bank : lean_, 0.15f, dt);

    dt_ = dt;
    Pose(motion);
}

Vec3& GaitModel::At(std::string_view joint) {
    const int i = JointIndex(joint);
    return pose_[i < 0 ? 0 : i].rotation;  // only names of the skeleton are asked for
}

Vec3 GaitModel::Rotation(std::string_view joint) const {
    const int i = JointIndex(joint);
    return i < 0 ? Vec3{} : pose_[i].rotation;
}

void GaitModel::Pose(const Motion& motion) {
    for (Joint& j : pose_) j.rotation = {};

    // Locomotion: every moving gait's swing and fold, weighted; one shared cycle.
    float swing = 0, fold = 0, nod = 0, rock = 0;
    for (int g = 1; g < 5; ++g) {
        const float wg = g == 1 ? weights_[1] + weights_[0] : weights_[g];
        const Shape& s = kShapes[g];
        swing += s.swing * wg;
        fold += s.fold * wg;
        if (s.nodsPerCycle > 0) nod += s.nod * wg * std::sin(kTwoPi * s.nodsPerCycle * phase_);
        rock += s.rock * wg * std::sin(kTwoPi * phase_);
    }
    swing *= moving_;
    fold *= moving_;
    nod *= moving_;
    rock *= moving_;
    for (int leg = 0; leg < 4; ++leg) {
        const float psi = legPhase(static_cast<Leg>(leg));
        float upper, lower, hoof;
        if (psi < duty_) {
            // On the ground: the hoof stays put while the body passes over it, front to back.
            const float u = psi / duty_;
            upper = swing * (2 * u - 1);
            lower = 0;
            hoof = -0.25f * swing * std::sin(kPi * u);  // the fetlock sinks under the weight
        } else {
            // In the air: folded up at the knee or hock, reaching forward for the next strike.
            const float u = (psi - duty_) / (1 - duty_);
            upper = swing * std::cos(kPi * u);
            lower = fold * std::sin(kPi * u);
            hoof = 0.5f * fold * std::sin(kPi * u);
        }
        const int first = 8 + 3 * leg;  // LegXXUpper, Lower, Hoof follow each other in the skeleton
        pose_[first].rotation.x = upper;
        pose_[first + 1].rotation.x = lower;
        pose_[first + 2].rotation.x = hoof;
    }
    At("Body").x = rock;
    At("Neck").x = nod;
    At("Head").x = -0.5f * nod;
    At("Tail1").x = 10 + 25 * speedShare_;
    At("Tail1").z = 6 * moving_ * std::sin(kTwoPi * phase_);
    At("Tail2").x = 10 * speedShare_;
    At("EarL").x = At("EarR").x = -8 * speedShare_;
    At("Root").z = lean_;
    // The rider folds forward over the withers as the pace rises and leans a little more than the
    // horse into a turn; the hands follow the horse's mouth.
    At("RiderTorso").x = 6 + 22 * speedShare_;
    At("RiderTorso").z = 0.5f * lean_;
    At("RiderHead").x = -0.6f * (6 + 22 * speedShare_);
    At("RiderArmLUpper").x = At("RiderArmRUpper").x = -10 - 0.6f * nod;

    // Overlays, each eased in and out over the pose under it.
    if (jumpWeight_ > 1e-4f) {
        Overlay jump(pose_);
        // Forelegs tucked on the way up, reaching out for the ground on the way down.
        const float unfold = Smooth(-5.0f, 2.0f, motion.verticalSpeed);
        const float pitch = std::clamp(-2.5f * motion.verticalSpeed, -15.0f, 15.0f);
        switch (jumpPhase_) {
            case JumpPhase::None:
                break;  // landed: the overlay eases back into the stride under it
            case JumpPhase::Gather:
                // Hind legs thrust back, forelegs come up, nose up.
                jump.Legs(kFore, -40, 90, 0);
                jump.Legs(kHind, 35, -10, 0);
                jump.Set("Body", -12);
                jump.Set("Neck", -10);
                break;
            case JumpPhase::Flight:
                // Legs tucked tight under the body, which follows the arc.
                jump.Legs(kFore, -55 + 35 * (1 - unfold), 10 + 100 * unfold, 40 * unfold);
                jump.Legs(kHind, -25, 60 * unfold, 0);
                jump.Set("Body", pitch);
                jump.Set("Neck", 10 + 0.5f * pitch);
                jump.Set("Tail1", 40);
                jump.Set("RiderTorso", 35);
                break;
            case JumpPhase::Land: {
                // Forelegs take the landing straight, the hind legs swing under, the body levels.
                const float left = 1 - landTime_ / 0.3f;
                jump.Legs(kFore, -20 * left, 0, 0);
                jump.Legs(kHind, -25 * left, 30 * left, 0);
                jump.Set("Body", 8 * left);
                jump.Set("RiderTorso", 25);
                break;
            }
        }
        // The phases' poses differ a lot; the legs travel between them rather than jump.
        if (!jumpPosed_) jumpPose_ = pose_;
        jumpPosed_ = true;
        for (int i = 0; i < kJoints; ++i)
            jumpPose_[i].rotation =
                Lerp(jumpPose_[i].rotation, jump.joints[i].rotation, 1 - std::exp(-dt_ / 0.08f));
        Overlay eased(jumpPose_);
        eased.BlendInto(pose_, jumpWeight_);
    } else {
        jumpPosed_ = false;
    }
    if (rearWeight_ > 1e-4f) {
        // Up on the hind legs over half a second, pawing the air while it lasts.
        Overlay rear(pose_);
        const float rise = std::min(rearTime_ / 0.5f, 1.0f);
        const float paw = std::sin(rearTime_ * 10) * 15 * rise;
        rear.Set("Body", -30 * rise);
        rear.Set("Neck", -20 * rise);
        rear.Set("Head", 15 * rise);
        rear.Legs(kFore, -60 * rise, 70 * rise, 0);
        rear.Set("LegFLUpper", -60 * rise + paw);
        rear.Set("LegFRUpper", -60 * rise - paw);
        rear.Legs(kHind, 20 * rise, 0, 0);
        rear.Set("Tail1", 40);
        rear.Set("RiderTorso", 30 * rise);
        rear.BlendInto(pose_, rearWeight_);
    }
    if (stumbleWeight_ > 1e-4f) {
        // Nose down, forelegs buckling, the rider thrown forward; over in 0.7 s.
        Overlay trip(pose_);
        const float s = stumbleTime_ >= 0 ? std::sin(kPi * std::min(stumbleTime_ / 0.7f, 1.0f)) : 0;
        trip.Set("Body", 14 * s);
        trip.Set("Neck", 25 * s);
        trip.Set("Head", 15 * s);
        trip.Legs(kFore, 25 * s, 50 * s, 0);
        trip.Set("RiderTorso", 30 * s);
        trip.BlendInto(pose_, stumbleWeight_);
    }
}

/*
 * Keeps a camera behind and above a target. Each Update reads the target, starts a cut if it
 * jumped too far, advances the fade, eases the camera's own position, then adds the shake and
 * aims. The cut comes before the easing because it can freeze the view or place it anew. The
 * smoothed position is kept apart from the shaken one, so a shake leaves no trace in later frames.
 */
#include "packages/horse/FollowCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"
#include "packages/horse/HorseController.h"

namespace {

// Multiply to turn radians into degrees, divide for the way back.
constexpr float kDegrees = 180 / std::numbers::pi_v<float>;

// The share of a gap to close in dt seconds, the same at any frame rate. Rate 5 over 0.1 s closes
// 0.39; two steps of 0.05 s close 0.22 each and leave 0.61, which is the same. A rate of 0 or less
// jumps straight to the goal.
float Follow(float rate, float dt) {
    return rate <= 0 ? 1 : 1 - std::exp(-rate * dt);
}

// The heading a transform faces on the ground plane, degrees; 0 along +z.
float HeadingOf(const Vec3& forward) {
    // Looking straight up or down leaves no direction on the ground, so 0 stands in for rounding
    // noise.
    if (std::fabs(forward.x) < 1e-5f && std::fabs(forward.z) < 1e-5f) return 0;
    return std::atan2(forward.x, forward.z) * kDegrees;
}

}  // namespace

void FollowCamera::Register(ClassBinder<FollowCamera>& c) {
    c.Field("target", &FollowCamera::target);
    c.Field("distance", &FollowCamera::distance);
    c.Field("height", &FollowCamera::height);
    c.Field("lookHeight", &FollowCamera::lookHeight);
    c.Field("smoothing", &FollowCamera::smoothing);
    c.Field("turnSmoothing", &FollowCamera::turnSmoothing);
    c.Field("heightSmoothing", &FollowCamera::heightSmoothing);
    c.Field("cutDistance", &FollowCamera::cutDistance);
    c.Field("fadeOut", &FollowCamera::fadeOut);
    c.Field("fadeIn", &FollowCamera::fadeIn);
    c.Field("shakeSeconds", &FollowCamera::shakeSeconds);
    c.Field("shakeAmplitude", &FollowCamera::shakeAmplitude);
    c.Field("portraitFraming", &FollowCamera::portraitFraming);
    c.Operation("Shake", &FollowCamera::Shake);
}

void FollowCamera::Shake() {
    // A time of 0 or more means running and -1 means idle, so a call during a shake starts it
    // again at full strength.
    shakeTime_ = 0;
}

float FollowCamera::FramingScale() const {
    const Camera* camera = gameObject()->GetComponent<Camera>();
    if (!camera || !Engine::HasBackend()) return 1;
    const Vec2 screen = Engine::backend().ScreenSize();
    if (!(screen.x > 0) || !(screen.y > 0)) return 1;
    const float aspect = screen.x / screen.y;
    // Compares half-angle tangents, since the visible height at a given distance grows with the
    // tangent. Authored 60 degrees and shown 90 give 0.577 / 1, so the camera moves in to 0.577 of
    // its distance. In portrait, a portraitFraming of 0.5 doubles that to 1.155.
    const float authored = std::tan(camera->VerticalFieldOfView(0) / 2 / kDegrees);
    const float shown = std::tan(camera->VerticalFieldOfView(aspect) / 2 / kDegrees);
    float scale = shown > 0 ? authored / shown : 1;
    if (aspect < 1 && portraitFraming > 0) scale /= portraitFraming;
    return scale;
}

Vec3 FollowCamera::Offset(float heading, float scale) const {
    const float rad = heading / kDegrees;
    // The minus signs put the camera behind the heading. Only the height above the look point is
    // scaled, along with the distance, which keeps the viewing angle. Distance 5, height 3,
    // lookHeight 1 and scale 2 at heading 0 give (0, 5, -10).
    return {-std::sin(rad) * distance * scale, lookHeight + (height - lookHeight) * scale,
            -std::cos(rad) * distance * scale};
}

void FollowCamera::Snap(const Vec3& at, float heading, float scale) {
    heading_ = heading;
    // Takes the target's height as ground even in the air, so the view starts level with it.
    groundY_ = at.y;
    const Vec3 off = Offset(heading_, scale);
    position_ = {at.x + off.x, groundY_ + off.y, at.z + off.z};
    placed_ = true;
}

void FollowCamera::Update() {
    GameObject* t = target.Get();
    if (!t) return;
    const float dt = Time::deltaTime();
    const Vec3 at = t->transform.worldPosition();
    const float heading = HeadingOf(t->transform.Forward());
    const HorseController* horse = t->GetComponent<HorseController>();
    // A target without a horse controller counts as grounded, so its height is always followed.
    const bool grounded = !horse || horse->grounded();
    const float scale = FramingScale();

    // The first frame has no last target position to compare with, so it is placed directly.
    if (!placed_ || smoothing <= 0) {
        Snap(at, heading, scale);
    } else if (dt > 0) {
        const float moved = std::hypot(at.x - lastTarget_.x, at.y - lastTarget_.y, at.z - lastTarget_.z);
        // A cut already running is not started again by another jump.
        if (moved > cutDistance && cutTime_ < 0) {
            cutTime_ = 0;
            cutPlaced_ = false;
        }
    }
    // Must follow the comparison above, or the distance moved would always be 0.
    lastTarget_ = at;

    bool hold = false;
    if (cutTime_ >= 0) {
        // With fadeOut 0.2 and fadeIn 0.3, the fade is 0.5 at 0.1 s, full at 0.2 s, back to 0.5 at
        // 0.35 s and over at 0.5 s.
        cutTime_ += dt;
        if (cutTime_ < fadeOut) {
            fade_ = fadeOut > 0 ? std::min(cutTime_ / fadeOut, 1.0f) : 1;
            hold = true;  // the view stays where it was while it darkens
        } else {
            // Placed once per cut; during the rest of the fade-in the camera follows smoothly
            // again.
            if (!cutPlaced_) {
                Snap(at, heading, scale);  // behind the screen's dark
                cutPlaced_ = true;
            }
            const float back = cutTime_ - fadeOut;
            fade_ = fadeIn > 0 ? std::clamp(1 - back / fadeIn, 0.0f, 1.0f) : 0;
            if (back >= fadeIn) {
                cutTime_ = -1;
                fade_ = 0;
            }
        }
    }

    if (!hold && dt > 0) {
        // The heading swings round the short way; the height follows the ground, not the jump.
        float turn = std::remainder(heading - heading_, 360.0f);
        // From 170 to -170 degrees the turn is 20, not -340. The outer remainder keeps the stored
        // heading within -180 to 180.
        heading_ = std::remainder(heading_ + turn * Follow(turnSmoothing, dt), 360.0f);
        if (grounded) groundY_ += (at.y - groundY_) * Follow(heightSmoothing, dt);
        const Vec3 off = Offset(heading_, scale);
        const Vec3 wanted{at.x + off.x, groundY_ + off.y, at.z + off.z};
        const float k = Follow(smoothing, dt);
        // Height is taken over directly because groundY_ is already smoothed; easing it again
        // would add lag.
        position_ = {position_.x + (wanted.x - position_.x) * k, wanted.y,
                     position_.z + (wanted.z - position_.z) * k};
    }

    Vec3 shown = position_;
    if (shakeTime_ >= 0) {
        shakeTime_ += dt;
        const float left = shakeSeconds > 0 ? 1 - shakeTime_ / shakeSeconds : 0;
        if (left <= 0) {
            shakeTime_ = -1;
        } else {
            // Squaring makes the shake die away quickly: halfway through, a quarter of the
            // amplitude is left.
            const float a = shakeAmplitude * left * left;
            shown.x += a * std::sin(shakeTime_ * 71.0f);
            shown.y += a * std::sin(shakeTime_ * 53.0f + 1.3f);
        }
    }
    Transform& self = gameObject()->transform;
    self.SetWorldPosition(shown);

    // Looking at the horse's place at the camera's ground height: the horizon does not move with a jump.
    const Vec3 lookAt =
        hold ? Vec3{lastLook_.x, lastLook_.y, lastLook_.z} : Vec3{at.x, groundY_ + lookHeight, at.z};
    lastLook_ = lookAt;
    // Aims from the unshaken position, so a shake shifts the camera without turning it.
    const glm::vec3 look = ToGlm(lookAt) - ToGlm(position_);
    const float flat = std::sqrt(look.x * look.x + look.z * look.z);
    const glm::quat yaw = glm::angleAxis(std::atan2(look.x, look.z), glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(std::atan2(-look.y, flat), glm::vec3(1, 0, 0));
    // Yaw about the world's up axis with pitch inside it leaves no roll. A look point 2 below and
    // 2 ahead pitches the view down 45 degrees.
    self.SetWorldRotation(yaw * pitch);
}

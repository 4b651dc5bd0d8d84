#pragma once
// Keeps its object behind and above a target, looking at it: the riding camera. It eases towards
// its place and swings round after the target's heading, so turns do not jerk the view, and snaps
// there on its first frame. Its height follows the ground under the horse, not the horse: through a
// jump it stays level and the horizon stays where it was, so the jump reads as a jump.
//
// When the target is put somewhere else (a respawn moves it further in one frame than it can ride)
// the camera does not fly after it: it holds still while the screen darkens (fadeAlpha, which the
// HUD draws as a full-screen picture), moves behind the target while the screen is dark and comes
// back as it clears. Shake() adds a short, decaying shake.
//
// `distance`, `height` and `lookHeight` frame the horse on a landscape screen. On a narrower one
// the camera of the same object widens its vertical view (Camera::fitAspect), which would shrink the
// horse: the follow camera comes nearer by as much, so the horse keeps its size on the screen, and on
// a portrait screen it stays a little further off than that (`portraitFraming` of the landscape
// size), leaving room above for the course ahead.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"

class FollowCamera : public Component {
public:
    Handle<GameObject> target;  // the horse's root
    float distance = 8;         // metres behind the target
    float height = 3.5f;        // metres above it
    float lookHeight = 1.5f;    // the point looked at, above the target's origin
    float smoothing = 6;        // larger follows faster; 0 snaps every frame
    float turnSmoothing = 3;    // how fast the view swings round after the heading; 0 at once
    float heightSmoothing = 2;  // how fast the height follows the ground on the ground
    float cutDistance = 6;      // metres in one frame beyond which the target was put elsewhere
    float fadeOut = 0.15f;      // seconds to dark at a cut
    float fadeIn = 0.45f;       // seconds back from dark
    float shakeSeconds = 0.35f;
    float shakeAmplitude = 0.25f;   // metres at the start of a shake
    float portraitFraming = 0.75f;  // the horse's height on a portrait screen, against a landscape one

    // How far the camera rides, against `distance` (1 on a landscape screen or with no screen).
    float FramingScale() const;

    void Update() override;

    void Shake();  // a short shake, strongest at once
    bool cutting() const { return cutTime_ >= 0; }
    float fadeAlpha() const { return fade_; }  // how dark the screen is across a cut, 0..1

    static void Register(ClassBinder<FollowCamera>& c);

private:
    Vec3 Offset(float heading, float scale) const;  // from the horse's ground place to the camera
    void Snap(const Vec3& at, float heading, float scale);

    bool placed_ = false;
    Vec3 position_;  // where the camera is, without the shake
    Vec3 lastTarget_;
    Vec3 lastLook_;       // the point looked at last frame
    float heading_ = 0;   // degrees the view looks along
    float groundY_ = 0;   // the height the camera rides at, less `height`
    float cutTime_ = -1;  // < 0: no cut
    bool cutPlaced_ = false;
    float shakeTime_ = -1;  // < 0: still
    float fade_ = 0;
};

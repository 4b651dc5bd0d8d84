// The riding camera as the player sees it: level through a jump, swinging round after a turn, a
// dark cut instead of a flight across the course when the horse is put back, and a short shake.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "packages/horse/FollowCamera.h"
#include "packages/horse/HorseController.h"
#include "packages/horse/HorseInput.h"
#include "engine/input/Input.h"
#include "support/EngineFixture.h"

namespace {

// Rides a horse with a camera following it, one fixed step of a sixtieth of a second at a time,
// and measures the camera's place and direction after each step. Frame feeds the input and
// advances the engine once, and Ride repeats it for a number of seconds. Tests first ride until
// the view has settled, then disturb it with a jump, a turn, a sudden move or a shake, and keep
// the extremes seen on the way. Input is shared state, so it is reset before and after each test.
class FollowCameraTest : public EngineTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    GameObject* root = nullptr;
    HorseController* horse = nullptr;
    GameObject* cameraObject = nullptr;
    FollowCamera* camera = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        RegisterComponent<HorseInput>("HorseInput");
        RegisterComponent<HorseController>("HorseController");
        RegisterComponent<FollowCamera>("FollowCamera");
        root = GameObject::Create("Horse");
        root->AddComponent<HorseInput>();
        horse = root->AddComponent<HorseController>();
        cameraObject = GameObject::Create("Camera");
        camera = cameraObject->AddComponent<FollowCamera>();
        camera->target = Handle<GameObject>(root);
    }
    void TearDown() override {
        Input::Reset();
        EngineTest::TearDown();
    }
    static void Frame(float throttle, float steer = 0) {
        // Both axes are written on every call, so leaving out steer straightens the horse instead
        // of keeping the last turn. They are set before the step so that it runs with these
        // values.
        Input::SetAxis("Vertical", throttle);
        Input::SetAxis("Horizontal", steer);
        Input::NewFrame();
        Engine::Step(kDt);
    }
    static void Ride(float seconds, float throttle, float steer = 0) {
        // The added half rounds to the nearest frame. Otherwise 3 s, whose quotient may come out
        // just under 180, could lose a frame to truncation.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) Frame(throttle, steer);
    }
    Vec3 CameraAt() const { return cameraObject->transform.worldPosition(); }
    // The angle the camera looks down at, degrees.
    float Pitch() const {
        const Vec3 f = cameraObject->transform.Forward();
        // Positive when looking down: a forward vector with equal parts down and ahead gives 45, a
        // level one 0.
        return std::atan2(-f.y, std::hypot(f.x, f.z)) * 180 / 3.14159265f;
    }
    // The camera's heading, degrees; 0 along +z.
    float Heading() const {
        const Vec3 f = cameraObject->transform.Forward();
        // Facing +x gives 90. The result wraps at 180, so differences between headings have to be
        // wrapped too.
        return std::atan2(f.x, f.z) * 180 / 3.14159265f;
    }
};

TEST_F(FollowCameraTest, ThroughAJumpTheCameraStaysLevelWhileTheHorseRisesAndFalls) {
    Ride(3, 1);
    const float pitch = Pitch();
    float horseLow = 1e9f, horseHigh = -1e9f, camLow = 1e9f, camHigh = -1e9f, pitchMoved = 0;
    // The button is down for exactly one frame, a tap rather than a hold.
    Input::SetButton("Jump", true);
    Frame(1);
    Input::SetButton("Jump", false);
    for (int i = 0; i < 90; ++i) {
        Frame(1);
        horseLow = std::min(horseLow, root->transform.position.y);
        horseHigh = std::max(horseHigh, root->transform.position.y);
        camLow = std::min(camLow, CameraAt().y);
        camHigh = std::max(camHigh, CameraAt().y);
        pitchMoved = std::max(pitchMoved, std::fabs(Pitch() - pitch));
    }
    // Without a real jump the next check would say nothing. A rise of 1.5, for example, allows the
    // camera less than 0.15.
    ASSERT_GT(horseHigh - horseLow, 1) << "the horse jumped";
    EXPECT_LT(camHigh - camLow, 0.1f * (horseHigh - horseLow)) << "the camera's height stays";
    EXPECT_LT(pitchMoved, 1) << "and so does the horizon";
}

TEST_F(FollowCameraTest, IntoATurnTheViewSwingsRoundSmoothlyAndEndsBehindTheHorse) {
    Ride(3, 1);
    float largestStep = 0, lagged = 0, last = Heading();
    // Ninety degrees in 54 frames is about 1.67 a frame, so the limit of 3 below lets the view
    // catch up a little faster than the horse turns, but not snap.
    for (int i = 0; i < 54; ++i) {  // 90 degrees right
        Frame(1, 1);
        // The remainder takes the short way round: from 179 to -179 is a step of 2 degrees, not
        // 358.
        largestStep = std::max(largestStep, std::fabs(std::remainder(Heading() - last, 360.0f)));
        lagged = std::max(lagged, std::remainder(root->transform.rotation.y - Heading(), 360.0f));
        last = Heading();
    }
    Ride(3, 1);
    EXPECT_GT(lagged, 10) << "the view follows the turn a little behind";
    EXPECT_LT(largestStep, 3) << "degrees in one frame";
    // Compared without wrapping, which works because the turn ends near 90, far from the jump at
    // 180.
    EXPECT_NEAR(Heading(), root->transform.rotation.y, 2) << "looking the horse's way again";
    const Vec3 off = CameraAt() - root->transform.position;
    const Vec3 right = root->transform.Right();
    // The offset projected on the horse's right is the camera's sideways distance, with height
    // left out.
    EXPECT_NEAR(off.x * right.x + off.z * right.z, 0, 0.2f) << "straight behind";
}

TEST_F(FollowCameraTest, AHorsePutBackElsewhereIsADarkCutNotAFlightAcrossTheCourse) {
    Ride(2, 1);
    Ride(2, -1);
    const Vec3 before = CameraAt();
    root->transform.position = {40, 0, -30};  // respawned at a checkpoint
    float darkest = 0;
    bool between = false;
    int held = 0;
    for (int i = 0; i < 60; ++i) {
        Frame(0);
        darkest = std::max(darkest, camera->fadeAlpha());
        const Vec3 at = CameraAt();
        const float fromOld = std::hypot(at.x - before.x, at.z - before.z);
        const float toNew = std::hypot(at.x - 40, at.z + 30);
        if (fromOld < 0.01f) ++held;
        // Counts as between only when the camera is over 1 from its old place and also further
        // from the horse than its following distance plus 1.
        if (fromOld > 1 && toNew > camera->distance + 1) between = true;
    }
    // One frame of slack covers the rounding of the fade time to whole frames.
    EXPECT_GE(held, static_cast<int>(camera->fadeOut / kDt) - 1) << "held still while it darkens";
    EXPECT_FLOAT_EQ(darkest, 1);
    EXPECT_FALSE(between) << "never on the way from one place to the other";
    EXPECT_FALSE(camera->cutting());
    EXPECT_EQ(camera->fadeAlpha(), 0);
    EXPECT_NEAR(std::hypot(CameraAt().x - 40, CameraAt().z + 30), camera->distance, 0.5f);
}

TEST_F(FollowCameraTest, AShakeMovesTheViewBrieflyAndSettlesWhereItWas) {
    Ride(1, 0);
    const Vec3 still = CameraAt();
    camera->Shake();
    float largest = 0;
    // The two extra frames cover the fraction lost in the cast and run past the end of the shake,
    // so the last position is one at rest.
    for (int i = 0; i < static_cast<int>(camera->shakeSeconds / kDt) + 2; ++i) {
        Frame(0);
        largest = std::max({largest, std::fabs(CameraAt().x - still.x), std::fabs(CameraAt().y - still.y)});
    }
    EXPECT_GT(largest, 0.05f);
    // The bound holds for each axis separately, not for the length of the combined offset.
    EXPECT_LE(largest, camera->shakeAmplitude + 1e-4f);
    // The shake must not leak into the position the camera follows from, or it would settle beside
    // its old place.
    EXPECT_NEAR(CameraAt().x, still.x, 1e-4f);
    EXPECT_NEAR(CameraAt().y, still.y, 1e-4f);
}

}  // namespace

// The horse: paces, braking, steering, jumping and sprinting from the input layer, on the ground,
// the same for the same inputs; and the animator's states on a model of parts.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/input/Input.h"
#include "packages/horse/Animator.h"
#include "packages/horse/HorseController.h"
#include "packages/horse/HorseInput.h"
#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"

namespace {

// Drives a horse through the same input path as a player: a test sets axes and buttons, steps the
// engine in fixed frames of 1/60 s, then reads speed, gait and transform. HorseInput and
// HorseController sit on one root object, and Animator is only registered, so the one test that
// needs it adds it itself. Expected values come from the controller's own fields (acceleration,
// braking, jumpSpeed and so on), so most checks survive retuning. Tolerances absorb the error of
// stepping in whole frames.
class HorseTest : public EngineTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    GameObject* root = nullptr;
    HorseController* horse = nullptr;
    HorseInput* input = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        RegisterComponent<HorseInput>("HorseInput");
        RegisterComponent<HorseController>("HorseController");
        RegisterComponent<Animator>("Animator");
        root = GameObject::Create("Horse");
        input = root->AddComponent<HorseInput>();
        horse = root->AddComponent<HorseController>();
    }
    void TearDown() override { EngineTest::TearDown(); }

    // Frames of kDt with the given orders fed as a keyboard would.
    static void Ride(float seconds, float throttle, float steer = 0) {
        // The axes keep their values after the ride ends, so a PressJump that follows still rides
        // with the last throttle and steer. Leaving out steer sets it to 0, which is how a test
        // lets go of the reins.
        Input::SetAxis("Vertical", throttle);
        Input::SetAxis("Horizontal", steer);
        // Half a frame is added before the cut to int, because a quotient such as 0.4 / kDt may
        // land just under 24 and would lose a frame. Ride(kDt, ...) therefore steps exactly one
        // frame.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            Input::NewFrame();
            Engine::Step(kDt);
        }
    }
    // Takes one frame of its own, which callers that count frames or time have to allow for. The
    // button is released after the step, so the next NewFrame sees it up and a later call counts
    // as a new press.
    static void PressJump() {
        Input::SetButton("Jump", true);
        Input::NewFrame();
        Engine::Step(kDt);
        Input::SetButton("Jump", false);
    }
};

}  // namespace

TEST_F(HorseTest, FullThrottleAcceleratesToCanterAndBrakingStopsFasterThanCoasting) {
    Ride(0.5f, 1);
    EXPECT_NEAR(horse->speed(), 0.5f * horse->acceleration, 0.1f);
    EXPECT_EQ(horse->gait(), HorseGait::Walk);
    Ride(3, 1);
    EXPECT_FLOAT_EQ(horse->speed(), horse->canterSpeed);
    EXPECT_EQ(horse->gait(), HorseGait::Canter);
    EXPECT_GT(root->transform.position.z, 10);
    EXPECT_FLOAT_EQ(root->transform.position.x, 0) << "straight ahead along +z";

    // The brake and the coast last equally long and are measured one after the other, each from
    // the speed where it began, so the two rates can be told apart.
    Ride(0.4f, -1);
    const float braked = horse->speed();
    EXPECT_NEAR(braked, horse->canterSpeed - 0.4f * horse->braking, 0.2f);
    Ride(0.4f, 0);
    EXPECT_NEAR(horse->speed(), braked - 0.4f * horse->coastDrag, 0.2f);
    Ride(5, -1);
    EXPECT_EQ(horse->speed(), 0) << "a brake stops, it does not reverse";
    EXPECT_EQ(horse->gait(), HorseGait::Idle);
}

TEST_F(HorseTest, SteeringTurnsTheHeadingAndTheHorseFollowsIt) {
    Ride(3, 1);
    // 54 frames of 100/60 degrees each add up to 90, and the tolerance of 1 degree is less than a
    // single frame's turn.
    Ride(0.9f, 1, 1);  // full right for 0.9 s at 100 degrees a second
    EXPECT_NEAR(root->transform.rotation.y, 90, 1);
    // Taken after the turn, so the second of straight riding that follows should add canterSpeed
    // metres on x and nothing on z.
    const Vec3 before = root->transform.position;
    Ride(1, 1);
    EXPECT_NEAR(root->transform.position.x - before.x, horse->canterSpeed, 0.3f) << "now heading +x";
    EXPECT_NEAR(root->transform.position.z, before.z, 0.3f);
}

TEST_F(HorseTest, SteeringTurnsWithThePaceAndNotAtAStandstill) {
    Ride(1, 0, 1);  // reins hard right, standing
    EXPECT_EQ(root->transform.rotation.y, 0) << "no spinning on the spot";
    EXPECT_EQ(horse->turnRate(), 0);

    // At a walk the same reins turn the horse, slower than at a canter.
    Ride(0.4f, 0.25f);  // up to 2 m/s
    ASSERT_NEAR(horse->speed(), 2, 0.05f);
    Ride(0.5f, 0.25f, 1);
    const float atWalk = root->transform.rotation.y;
    EXPECT_GT(atWalk, 10);
    // The turn rate grows in proportion to speed: 2 m/s gives the share 2 / fullTurnSpeed of
    // turnSpeed.
    EXPECT_NEAR(horse->turnRate(), horse->turnSpeed * 2 / horse->fullTurnSpeed, 1);
    // Turning the heading back to 0 lets the canter's half second be read directly as an angle, 50
    // degrees at 100 degrees a second. The ride before it has no steering, so it adds nothing to
    // the angle.
    root->transform.rotation.y = 0;
    Ride(2, 1);
    Ride(0.5f, 1, 1);
    EXPECT_NEAR(root->transform.rotation.y, 0.5f * horse->turnSpeed, 1) << "full rate at a canter";
    EXPECT_GT(root->transform.rotation.y, atWalk * 1.5f);
}

TEST_F(HorseTest, OnSoftGroundTheTopSpeedIsLowerAndComesBackOnTheTrack) {
    Ride(3, 1);
    ASSERT_FLOAT_EQ(horse->speed(), horse->canterSpeed);
    horse->onSoftGround = true;
    Ride(3, 1);
    EXPECT_NEAR(horse->speed(), horse->canterSpeed * horse->softGroundPace, 0.01f);
    // The sprint stays on from here to the end of the test, which is why the last ride reaches
    // gallopSpeed on firm ground without a second StartSprint.
    horse->StartSprint();
    Ride(3, 1);
    EXPECT_NEAR(horse->speed(), horse->gallopSpeed * horse->softGroundPace, 0.01f)
        << "a sprint does not beat it";
    horse->onSoftGround = false;
    Ride(3, 1);
    EXPECT_FLOAT_EQ(horse->speed(), horse->gallopSpeed);
}

TEST_F(HorseTest, AJumpRisesAndLandsBackOnTheGroundOnlyFromTheGround) {
    // A raised ground shows that height is measured from groundHeight and not from zero. The short
    // ride lets the horse settle on it before the jump.
    horse->groundHeight = 0.5f;
    Ride(0.1f, 0);
    EXPECT_FLOAT_EQ(root->transform.position.y, 0.5f);
    PressJump();
    float peak = 0;
    int airFrames = 0;
    // The horse must already be off the ground after the press, or the loop never runs and peak
    // stays 0. The limit of 120 keeps a horse that never lands from hanging the test.
    for (int i = 0; i < 120 && !horse->grounded(); ++i, ++airFrames) {
        // This press steps a frame that airFrames does not count, as does the press that started
        // the jump. Both fit in the 0.05 s allowed below, which is three frames.
        if (i == 5) PressJump();  // no double jump in the air
        Ride(kDt, 0);
        peak = std::max(peak, root->transform.position.y);
    }
    // The height of a throw is v * v / (2 * g) and its time in the air 2 * v / g. A second jump in
    // the air would push both past their tolerances.
    const float expectedPeak = 0.5f + horse->jumpSpeed * horse->jumpSpeed / (2 * horse->gravity);
    EXPECT_NEAR(peak, expectedPeak, 0.1f);
    EXPECT_NEAR(airFrames * kDt, 2 * horse->jumpSpeed / horse->gravity, 0.05f);
    EXPECT_FLOAT_EQ(root->transform.position.y, 0.5f);
    EXPECT_TRUE(horse->grounded());
}

TEST_F(HorseTest, SprintRaisesTheTopSpeedUntilItStops) {
    horse->StartSprint();
    Ride(4, 1);
    EXPECT_FLOAT_EQ(horse->speed(), horse->gallopSpeed);
    EXPECT_EQ(horse->gait(), HorseGait::Gallop);
    horse->StopSprint();
    Ride(3, 1);
    EXPECT_FLOAT_EQ(horse->speed(), horse->canterSpeed);
}

TEST_F(HorseTest, ADisabledInputLeavesTheHorseWithoutOrdersSoItCoastsToAStop) {
    Ride(3, 1);
    input->SetEnabled(false);
    // Throttle and steer are held at full on purpose: the axes still carry orders, and only the
    // disabled component keeps them from the horse.
    Ride(0.5f, 1, 1);
    EXPECT_LT(horse->speed(), horse->canterSpeed);
    EXPECT_EQ(root->transform.rotation.y, 0) << "no steering either";
    Ride(5, 1, 1);
    EXPECT_EQ(horse->speed(), 0);
}

TEST_F(HorseTest, TheSameOrdersGiveTheSamePlaceToTheLastBit) {
    auto run = [&] {
        // Puts back the place and heading but not the speed, so each run has to begin with the
        // horse standing.
        root->transform = Transform();
        horse->StopSprint();
        Ride(1, 1);
        Ride(0.7f, 1, -0.6f);
        PressJump();
        Ride(1.3f, 0.8f, 0.3f);
        return root->transform.position;
    };
    const Vec3 first = run();
    // Ten seconds of braking bring the speed back to 0, the state the first run began in. Without
    // this the second run would start moving and end elsewhere.
    Ride(10, -1);
    EXPECT_EQ(run(), first);
}

TEST_F(HorseTest, TheAnimatorSwingsTheLegsByPaceRearsOnNeighAndRefusesStatesTheRigLacks) {
    Animator* animator = root->AddComponent<Animator>();
    GameObject* model = GameObject::Create("Model", root);
    GameObject* body = GameObject::Create("Body", model);
    // The order of creation matters: LegFL comes first, so it is the children()[0] read further
    // down.
    for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"}) GameObject::Create(leg, body);
    Avatar rig;
    rig.name = "Test";
    rig.model = "Model";
    animator->SetAvatar(rig);

    Ride(0.2f, 0);
    EXPECT_EQ(animator->currentState, "Idle");
    Ride(3, 1);
    EXPECT_EQ(animator->currentState, "Canter");
    float largest = 0;
    // A swinging leg passes through zero, so one sample could miss the swing. The largest angle
    // over half a second is taken instead.
    for (int i = 0; i < 30; ++i) {
        Ride(kDt, 1);
        largest = std::max(largest, std::fabs(body->children()[0]->transform.rotation.x));
    }
    EXPECT_GT(largest, 20) << "the front leg swings while cantering";

    animator->Play("Neigh");
    Ride(1, 0);
    EXPECT_EQ(animator->currentState, "Neigh") << "the pace does not take it back";
    EXPECT_LT(body->transform.rotation.x, -20) << "the body rears";

    // A name the rig does not have leaves the current state as it was and writes to the log.
    animator->Play("Dance");
    EXPECT_EQ(animator->currentState, "Neigh");
    EXPECT_FALSE(Log::Lines().empty());
}

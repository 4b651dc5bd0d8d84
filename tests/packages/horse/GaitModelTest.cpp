// The horse's gaits as a rider sees them over a ride: the pace picks the gait, each gait keeps its
// footfall order, the jump, rear and stumble come and go, and no joint jumps from one frame to the next.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "packages/horse/Animator.h"
#include "packages/horse/GaitModel.h"
#include "packages/horse/HorseController.h"
#include "packages/horse/HorseInput.h"
#include "engine/input/Input.h"
#include "support/EngineFixture.h"

namespace {

using Leg = GaitModel::Leg;

class GaitTest : public EngineTest {
protected:
    static constexpr float kDt = 1.0f / 120.0f;
    GameObject* root = nullptr;
    HorseController* horse = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        RegisterComponent<HorseInput>("HorseInput");
        RegisterComponent<HorseController>("HorseController");
        RegisterComponent<Animator>("Animator");
        root = GameObject::Create("Horse");
        root->AddComponent<HorseInput>();
        horse = root->AddComponent<HorseController>();
        animator = root->AddComponent<Animator>();
    }
    void TearDown() override {
        Input::Reset();
        EngineTest::TearDown();
    }
    const GaitModel& gait() const { return animator->gait(); }

    // One frame with the orders held as a keyboard holds them.
    static void Frame(float throttle) {
        Input::SetAxis("Vertical", throttle);
        Input::NewFrame();
        Engine::Step(kDt);
    }

    // Rides `seconds` at `throttle` and returns the legs in the order their hooves struck the ground,
    // each strike with the moment it happened; a frame with no hoof down counts as a suspension.
    struct Footfalls {
        std::vector<std::pair<Leg, float>> strikes;
        int suspendedFrames = 0;
    };
    Footfalls Ride(float seconds, float throttle) {
        Footfalls out;
        std::array<bool, 4> down{};
        for (int leg = 0; leg < 4; ++leg) down[leg] = gait().inStance(static_cast<Leg>(leg));
        const int frames = static_cast<int>(seconds / kDt);
        for (int i = 0; i < frames; ++i) {
            Frame(throttle);
            bool any = false;
            for (int leg = 0; leg < 4; ++leg) {
                const bool now = gait().inStance(static_cast<Leg>(leg));
                if (now && !down[leg]) out.strikes.emplace_back(static_cast<Leg>(leg), i * kDt);
                down[leg] = now;
                any = any || now;
            }
            if (!any) ++out.suspendedFrames;
        }
        return out;
    }

    // The strikes as beats: legs landing within a frame or two of each other share a beat.
    static std::vector<std::string> Beats(const Footfalls& f) {
        std::vector<std::string> beats;
        float last = -1;
        for (const auto& [leg, at] : f.strikes) {
            std::string name(GaitModel::LegName(leg));
            if (!beats.empty() && at - last < 2.5f * kDt) {
                beats.back() += "+" + name;
                std::string& b = beats.back();
                // Pairs read in a fixed order, so the test does not depend on which leg is first.
                const auto plus = b.find('+');
                if (b.substr(plus + 1) < b.substr(0, plus)) b = b.substr(plus + 1) + "+" + b.substr(0, plus);
            } else {
                beats.push_back(name);
            }
            last = at;
        }
        return beats;
    }

    // The sequence of beats from the first time `first` lands, `cycles` times round.
    static std::vector<std::string> From(const std::vector<std::string>& beats, const std::string& first,
                                         size_t perCycle, int cycles) {
        auto it = std::find(beats.begin(), beats.end(), first);
        EXPECT_NE(it, beats.end()) << first;
        std::vector<std::string> out(it, beats.end());
        if (out.size() > perCycle * cycles) out.resize(perCycle * cycles);
        return out;
    }
};

std::vector<std::string> Repeat(const std::vector<std::string>& cycle, int times) {
    std::vector<std::string> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), cycle.begin(), cycle.end());
    return out;
}

TEST_F(GaitTest, TheGaitFollowsTheSpeedAndEachKeepsItsFootfallOrder) {
    // Walk: a slow pace, four beats, left hind, left fore, right hind, right fore; never airborne.
    Ride(1, 0.25f);  // settle at 2 m/s
    ASSERT_NEAR(horse->speed(), horse->walkSpeed, 0.05f);
    EXPECT_EQ(animator->currentState, "Walk");
    EXPECT_FLOAT_EQ(gait().gaitWeight(HorseGait::Walk), 1);
    Footfalls walk = Ride(5, 0.25f);
    EXPECT_EQ(From(Beats(walk), "LH", 4, 3), Repeat({"LH", "LF", "RH", "RF"}, 3));
    EXPECT_EQ(walk.suspendedFrames, 0);

    // Trot: diagonal pairs, left fore with right hind, then right fore with left hind.
    Ride(2, 0.5625f);  // 4.5 m/s
    EXPECT_EQ(animator->currentState, "Trot");
    Footfalls trot = Ride(3, 0.5625f);
    EXPECT_EQ(From(Beats(trot), "LF+RH", 2, 3), Repeat({"LF+RH", "LH+RF"}, 3));

    // Canter on the right lead: three beats, left hind, then right hind with left fore, then right fore.
    Ride(2, 1);
    EXPECT_EQ(animator->currentState, "Canter");
    Footfalls canter = Ride(3, 1);
    EXPECT_EQ(From(Beats(canter), "LH", 3, 3), Repeat({"LH", "LF+RH", "RF"}, 3));

    // Gallop at top speed: four beats, left hind, right hind, left fore, right fore, then all in the air.
    horse->StartSprint();
    Ride(2, 1);
    ASSERT_FLOAT_EQ(horse->speed(), horse->gallopSpeed);
    EXPECT_EQ(animator->currentState, "Gallop");
    EXPECT_FLOAT_EQ(gait().gaitWeight(HorseGait::Gallop), 1);
    Footfalls gallop = Ride(3, 1);
    EXPECT_EQ(From(Beats(gallop), "LH", 4, 3), Repeat({"LH", "RH", "LF", "RF"}, 3));
    EXPECT_GT(gallop.suspendedFrames, 0) << "a moment of suspension in every stride";

    // Standing, the legs come to rest.
    horse->StopSprint();
    Ride(4, -1);
    EXPECT_EQ(animator->currentState, "Idle");
    EXPECT_FLOAT_EQ(gait().Rotation("LegFLUpper").x, 0);
}

TEST_F(GaitTest, AJumpGathersFliesAndLandsAndTheRearAndStumbleComeAndGoByName) {
    Ride(2, 1);
    Input::SetButton("Jump", true);
    Frame(1);
    Input::SetButton("Jump", false);
    std::vector<GaitModel::JumpPhase> phases;
    for (int i = 0; i < 120; ++i) {
        Frame(1);
        if (phases.empty() || phases.back() != gait().jumpPhase()) phases.push_back(gait().jumpPhase());
    }
    using P = GaitModel::JumpPhase;
    EXPECT_EQ(phases, (std::vector<P>{P::Gather, P::Flight, P::Land, P::None}));

    animator->Play("Neigh");
    Ride(1, 0);
    EXPECT_EQ(animator->currentState, "Neigh");
    EXPECT_LT(gait().Rotation("Body").x, -20) << "reared up";
    animator->Play("Gallop");  // any other state ends the rear
    Ride(1, 1);
    EXPECT_EQ(animator->currentState, "Canter");

    animator->Play("Stumble");
    Frame(1);
    EXPECT_EQ(animator->currentState, "Stumble");
    Ride(0.3f, 1);
    EXPECT_GT(gait().Rotation("Body").x, 5) << "nose down";
    Ride(1, 1);
    EXPECT_EQ(animator->currentState, "Canter") << "back in stride";
}

TEST_F(GaitTest, OverAWholeRideNoJointJumpsBetweenFramesAndATurnBanksTheHorseNotItsRoot) {
    // Walk up to a gallop and back, a jump, a turn, a stumble, a rear: the pose only ever moves on.
    std::array<Vec3, GaitModel::kJoints> last{};
    for (int j = 0; j < GaitModel::kJoints; ++j) last[j] = gait().pose()[j].rotation;
    float largest = 0;
    std::string where;
    auto watch = [&](const char* what) {
        for (int j = 0; j < GaitModel::kJoints; ++j) {
            const Vec3 r = gait().pose()[j].rotation;
            const float step = std::max(
                {std::fabs(r.x - last[j].x), std::fabs(r.y - last[j].y), std::fabs(r.z - last[j].z)});
            if (step > largest)
                largest = step, where = std::string(what) + " " + std::string(gait().pose()[j].name);
            last[j] = r;
        }
    };
    for (int i = 0; i < 600; ++i) Frame(std::min(1.0f, i / 300.0f)), watch("speeding up");
    horse->StartSprint();
    for (int i = 0; i < 240; ++i) Frame(1), watch("to a gallop");
    Input::SetButton("Jump", true);
    Frame(1);
    Input::SetButton("Jump", false);
    watch("take-off");
    for (int i = 0; i < 120; ++i) Frame(1), watch("jump");
    float lean = 0;
    Input::SetAxis("Horizontal", 1);
    for (int i = 0; i < 60; ++i) Frame(1), watch("turn"), lean = std::min(lean, gait().lean());
    Input::SetAxis("Horizontal", 0);
    animator->Play("Stumble");
    for (int i = 0; i < 120; ++i) Frame(1), watch("stumble");
    animator->Play("Neigh");
    for (int i = 0; i < 240; ++i) Frame(-1), watch("rear");
    // A galloping leg folds at up to about 1100 degrees a second (9 degrees in a frame of 1/120 s);
    // a pop from one pose to another is tens of degrees in one frame, however short the frame.
    EXPECT_LT(largest / kDt, 1500) << where;

    EXPECT_LT(lean, -5) << "a right turn at speed banks the horse to the right";
    EXPECT_EQ(root->transform.rotation.z, 0) << "the physics root stays upright";
}

TEST_F(GaitTest, APoseGoesOntoAModelOfPartsOnTopOfTheirRestAndTheLeanOntoTheBody) {
    GameObject* model = GameObject::Create("Model", root);
    GameObject* body = GameObject::Create("Body", model);
    GameObject* neck = GameObject::Create("Neck", body);
    neck->transform.rotation = {35, 0, 0};  // leaning forward at rest
    GameObject* leg = GameObject::Create("LegFL", body);
    Avatar rig;
    rig.name = "Parts";
    rig.model = "Model";
    animator->SetAvatar(rig);
    horse->StartSprint();
    Ride(3, 1);
    Input::SetAxis("Horizontal", 1);
    Ride(0.5f, 1);
    EXPECT_FLOAT_EQ(leg->transform.rotation.x, gait().Rotation("LegFLUpper").x);
    EXPECT_FLOAT_EQ(neck->transform.rotation.x, 35 + gait().Rotation("Neck").x);
    EXPECT_FLOAT_EQ(body->transform.rotation.z, gait().lean());
    EXPECT_LT(body->transform.rotation.z, -5);
    EXPECT_EQ(model->transform.rotation, Vec3{}) << "the collider's object is not turned";
}

}  // namespace

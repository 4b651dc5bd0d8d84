// The courses as a rider meets them: a finish that counts however fast the rider comes from the last
// checkpoint, and a course with an end, off which a rider is put back without losing health.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/input/Input.h"
#include "gameplay/CourseBounds.h"
#include "gameplay/GamePlayController.h"
#include "packages/horse/HorseController.h"
#include "support/HeadlessGamePlayTest.h"

namespace {

float Flat(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

GameObject* Child(GameObject* parent, const std::string& name) {
    for (GameObject* c : parent->children())
        if (c->name == name) return c;
    return nullptr;
}

TEST_F(GamePlayTest,
       EveryLevelKeepsItsLastCheckpointASprintOfTheColliderOffTimeAndTwentyMetresFromTheFinish) {
    for (int level = 0; level < 8; ++level) {
        SCOPED_TRACE("Level" + std::to_string(level));
        Boot(level);
        const HorseController* horse = Find("Player")->GetComponent<HorseController>();
        const float needed = horse->gallopSpeed * PlayerBehaviour::kColliderOffSeconds + 20;
        GameObject* course = GamePlayController::Instance()->spawnedLevel();
        ASSERT_NE(course, nullptr);
        GameObject* last = nullptr;
        for (int k = 0; GameObject* cp = Child(course, "CheckPoint" + std::to_string(k)); ++k) last = cp;
        ASSERT_NE(last, nullptr);
        const Vec3 finish = Find(course->name + "/FinishGate/Finish")->transform.worldPosition();
        EXPECT_GE(Flat(last->transform.worldPosition(), finish), needed)
            << "in a straight line, across the grass";

        // The course has an end: the finish and the run-out lie on it, a little past the fence does
        // not, nor does the grass well beside the last checkpoint.
        const CourseBounds* bounds = course->GetComponent<CourseBounds>();
        ASSERT_NE(bounds, nullptr);
        GameObject* gate = Find(course->name + "/FinishGate");
        const Vec3 ahead = gate->transform.Forward();
        const Vec3 side = gate->transform.Right();
        EXPECT_TRUE(bounds->Contains(finish));
        EXPECT_TRUE(bounds->Contains(finish + ahead * 30));
        EXPECT_TRUE(bounds->Contains(Find("Player")->transform.worldPosition())) << "where the horse waits";
        EXPECT_FALSE(bounds->Contains(finish + ahead * 45)) << "past the end fence";
        EXPECT_FALSE(bounds->Contains(finish + side * 30));
        EXPECT_FALSE(bounds->Contains(last->transform.worldPosition() - side * 30));
    }
}

// Ridden through the input layer: the horse reads its orders each frame from the devices.
class CourseRideTest : public HeadlessGamePlayTest {
protected:
    static void MoveSideways(float x) {
        Vec3 p = Player()->transform.worldPosition();
        Player()->transform.SetWorldPosition({x, p.y, p.z});
    }
};

TEST_F(CourseRideTest, ASprintFromTheLastCheckpointAfterAHazardNearTheEndStillFinishesTheFirstLevel) {
    Boot(0);
    // Flat out in the right lane: past both checkpoints, into the block on the right near the end.
    MoveSideways(2.5f);
    Input::SetAxis("Vertical", 1);
    Input::SetButton("Sprint", true);
    for (int i = 0; i < 60 * 30 && PlayerBehaviour::playerHealth == 3; ++i) Engine::RunFrame();
    ASSERT_EQ(PlayerBehaviour::playerHealth, 2) << "the block near the end";
    EXPECT_NEAR(Horse()->speed(), 12, 0.5) << "still at full gallop";
    // Back at the last checkpoint with the collider off, over to the left lane and on at full speed.
    MoveSideways(-2.5f);
    Ride(12);
    EXPECT_TRUE(Active("completePanel")) << "the finish counted";
    EXPECT_EQ(PlayerBehaviour::playerHealth, 2);
}

TEST_F(CourseRideTest, ARiderOffTheSideOrPastTheEndIsPutBackAtTheLastCheckpointOrTheStartWithNoHealthLost) {
    Boot(0);
    GameObject* course = GamePlayController::Instance()->spawnedLevel();
    const Vec3 start = Find(course->name + "/Start")->transform.worldPosition();
    const Vec3 finish = Find(course->name + "/FinishGate/Finish")->transform.worldPosition();

    Player()->transform.SetWorldPosition(finish + Vec3{0, 0, 60});  // past the end before any checkpoint
    Ride(0.1);
    EXPECT_LT(Flat(Player()->transform.worldPosition(), start), 1.0f) << "no checkpoint yet: the start";

    ASSERT_TRUE(Touch("CheckPoint", "CheckPoint0"));
    const Vec3 checkpoint = Rider()->lastCheckPoint.Get()->transform.worldPosition();
    Player()->transform.SetWorldPosition(checkpoint + Vec3{35, 0, 10});  // off the side
    Ride(0.1);
    EXPECT_LT(Flat(Player()->transform.worldPosition(), checkpoint), 1.0f);

    Player()->transform.SetWorldPosition(finish + Vec3{0, 0, 60});  // past the end
    Ride(0.1);
    EXPECT_LT(Flat(Player()->transform.worldPosition(), checkpoint), 1.0f);
    EXPECT_EQ(PlayerBehaviour::playerHealth, 3) << "leaving the course costs nothing";
    EXPECT_EQ(TextOf("playerHealthCountTxt"), "3");

    // Past the finish the horse comes to a stop on the run-out and stays where it stopped.
    Player()->transform.SetWorldPosition(finish - Vec3{2.5f, 0, 30});  // the lane clear of the last block
    Input::SetAxis("Vertical", 1);
    Input::SetButton("Sprint", true);
    Ride(8);
    ASSERT_TRUE(Active("completePanel"));
    const Vec3 stopped = Player()->transform.worldPosition();
    EXPECT_GT(stopped.z, finish.z + 5);
    EXPECT_TRUE(course->GetComponent<CourseBounds>()->Contains(stopped)) << "the run-out is long enough";
}

}  // namespace

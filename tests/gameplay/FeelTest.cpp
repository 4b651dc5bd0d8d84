// How a ride answers the player: soft ground off the track, on-screen controls only for touch, a
// hint of the keys once, the progress bar, and the feedback of coins, hits, checkpoints and the
// complete panel.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Particles.h"
#include "engine/ui/Image.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"
#include "gameplay/CompleteCountUp.h"
#include "gameplay/CourseProgress.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/UIController.h"
#include "packages/horse/Animator.h"
#include "packages/horse/FollowCamera.h"
#include "support/HeadlessGamePlayTest.h"

namespace {

class FeelTest : public HeadlessGamePlayTest {
protected:
    static float Alpha(const std::string& path) { return Find(path)->GetComponent<Image>()->color.a; }
};

// The riding camera as the scene sets it up: horse and rider (2.2 m, models/Horse0.glb) fill a quarter
// to a third of a landscape screen's height and a fifth or more of an upright one, their hooves on the
// screen and the ground ahead up to the horizon in view above them, on every shape of screen.
TEST_F(FeelTest, TheRidingCameraShowsTheHorseLargeEnoughToReadWithTheCourseAheadAboveIt) {
    constexpr float kHorseHeight = 2.2f;
    struct Case {
        float width, height, least, most;
    } cases[] = {{1280, 720, 0.25f, 0.34f}, {2400, 1080, 0.25f, 0.34f}, {720, 1280, 0.2f, 0.3f}};
    Boot(0);
    Input::SetAxis("Vertical", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        dynamic_cast<HeadlessBackend&>(Platform::backend()).SetScreenSize({c.width, c.height});
        Ride(1.5);
        GameObject* eyeObject = Find("mainCamera");
        const Camera* lens = eyeObject->GetComponent<Camera>();
        const float halfView =
            std::tan(lens->VerticalFieldOfView(c.width / c.height) / 2 * 3.14159265f / 180);
        const Vec3 eye = eyeObject->transform.worldPosition(), ahead = eyeObject->transform.Forward();
        const float flat = std::hypot(ahead.x, ahead.z), pitch = std::atan2(ahead.y, flat);
        // Where a point shows on the screen, from -1 (bottom) to 1 (top).
        auto screenY = [&](Vec3 p) {
            const Vec3 d = p - eye;
            const float along = (d.x * ahead.x + d.z * ahead.z) / flat;
            return std::tan(std::atan2(d.y, along) - pitch) / halfView;
        };
        const Vec3 hooves = Player()->transform.worldPosition();
        const float low = screenY(hooves), high = screenY(hooves + Vec3{0, kHorseHeight, 0});
        EXPECT_GE((high - low) / 2, c.least) << "the horse is too small to read";
        EXPECT_LE((high - low) / 2, c.most) << "the horse crowds out the course";
        EXPECT_GT(low, -0.95f) << "the hooves are off the bottom of the screen";
        const float horizon = std::tan(-pitch) / halfView;
        EXPECT_GT(horizon, high + 0.1f) << "no course ahead shows above the rider";
        EXPECT_LT(horizon, 0.9f) << "the horizon is off the top of the screen";
    }
}

TEST_F(FeelTest, OffTheTrackTheHorseIsSlowerAndBackOnItRegainsItsPace) {
    Boot(0);
    // Beside the track on the grass, inside the course: full pace for a while.
    Player()->transform.position.x = 10;
    Input::SetAxis("Vertical", 1);
    float fastest = 0;
    for (int i = 0; i < 60 * 4; ++i) Engine::RunFrame(), fastest = std::max(fastest, Horse()->speed());
    EXPECT_TRUE(Horse()->onSoftGround);
    EXPECT_LT(fastest, 0.6f * Horse()->canterSpeed);
    EXPECT_NEAR(Player()->transform.position.x, 10, 0.01f) << "still on the course, not put back";

    Player()->transform.position.x = 0;  // on the track
    Ride(2);
    EXPECT_FALSE(Horse()->onSoftGround);
    EXPECT_FLOAT_EQ(Horse()->speed(), Horse()->canterSpeed);
}

TEST_F(FeelTest, TheTouchButtonsShowAtTheFirstTouchAndHideOnAKeyPressAndTheKeysHintShowsOnce) {
    Boot(0);
    Ride(0.1);
    EXPECT_FALSE(Active("playerControls/GasButton")) << "hidden until touch is used";
    EXPECT_TRUE(Active("playerControls"));
    EXPECT_TRUE(Active("controlsHint")) << "the first level ridden";
    EXPECT_EQ(Prefs::GetInt("ControlsHintShown"), 1);

    Tap({640, 300});  // on the course, no button there
    EXPECT_TRUE(Active("playerControls/GasButton"));
    EXPECT_TRUE(Active("playerControls/JumpButton"));
    EXPECT_FALSE(Active("controlsHint")) << "a touch player has no use for the keys";

    // Holding GO on the screen is touch, not a key.
    const Vec2 go = UILayout::Find(Find("playerControls/GasButton"))->rect.center();
    Input::SetPointer(go, true);
    Ride(0.5);
    EXPECT_TRUE(Active("playerControls/GasButton"));
    EXPECT_GT(Horse()->speed(), 1) << "the on-screen GO rides";
    Input::SetPointer(go, false);
    Ride(0.1);

    Input::SetButton("Jump", true);  // a key
    Engine::RunFrame();
    Input::SetButton("Jump", false);
    Engine::RunFrame();
    EXPECT_FALSE(Active("playerControls/GasButton"));
    Tap({640, 300});
    EXPECT_TRUE(Active("playerControls/GasButton"));
    Input::SetAxis("Horizontal", 1);  // a stick or the arrow keys
    Engine::RunFrame();
    EXPECT_FALSE(Active("playerControls/GasButton"));
    Input::SetAxis("Horizontal", 0);

    SceneManager::LoadSceneNow("GamePlay");
    Ride(0.1);
    EXPECT_FALSE(Active("controlsHint")) << "shown once, remembered";

    // On a device that never saw it, the finish takes the note away with the controls.
    Prefs::DeleteKey("ControlsHintShown");
    SceneManager::LoadSceneNow("GamePlay");
    Ride(0.1);
    ASSERT_TRUE(Active("controlsHint"));
    ASSERT_TRUE(Touch("Finish"));
    EXPECT_FALSE(Active("controlsHint"));
}

TEST_F(FeelTest, AHitFlashesRedDimsAHeartStumblesTheHorseAndFadesTheViewToTheCheckpoint) {
    Boot(0);
    EXPECT_FLOAT_EQ(Alpha("HealthIcon2"), 1);
    ASSERT_TRUE(Touch("CheckPoint", "CheckPoint0"));
    Ride(0.1);
    ASSERT_TRUE(Touch("FailTrigger"));
    EXPECT_GT(Alpha("hitFlash"), 0.4f);
    EXPECT_EQ(Player()->GetComponent<Animator>()->currentState, "Stumble");
    Ride(0.05);
    EXPECT_FLOAT_EQ(Alpha("HealthIcon2"), 0.25f) << "the lost heart";
    EXPECT_FLOAT_EQ(Alpha("HealthIcon1"), 1);
    EXPECT_TRUE(Find("mainCamera")->GetComponent<FollowCamera>()->cutting());
    float darkest = 0;
    for (int i = 0; i < 20; ++i) Engine::RunFrame(), darkest = std::max(darkest, Alpha("screenFade"));
    EXPECT_FLOAT_EQ(darkest, 1) << "dark while the camera moves to the checkpoint";
    Ride(1);
    EXPECT_EQ(Alpha("screenFade"), 0);
    EXPECT_EQ(Alpha("hitFlash"), 0);
}

TEST_F(FeelTest, ACoinPopsTheCounterAndACheckpointRaisesItsFlagAndMarksTheProgressBar) {
    Boot(0);
    Ride(0.1);
    const float size = Find("coinTxt")->GetComponent<Text>()->fontSize;
    ASSERT_TRUE(Touch("Coin"));
    Ride(0.1);
    EXPECT_GT(Find("coinTxt")->GetComponent<Text>()->fontSize, size * 1.1f);
    Ride(0.3);
    EXPECT_FLOAT_EQ(Find("coinTxt")->GetComponent<Text>()->fontSize, size);

    // The bar: the level's two checkpoints marked in order where they lie, the spares hidden.
    const CourseProgress* bar = Find("courseProgress")->GetComponent<CourseProgress>();
    ASSERT_EQ(bar->checkpoints().size(), 2u);
    EXPECT_LT(bar->checkpoints()[0], bar->checkpoints()[1]);
    EXPECT_NEAR(bar->checkpoints()[0], 25.0f / 120, 0.01f) << "25 m into a course of 120";
    EXPECT_FLOAT_EQ(Find("CheckpointMarker1")->GetComponent<UIRect>()->anchorMin.x, bar->checkpoints()[1]);
    EXPECT_FALSE(Active("CheckpointMarker2"));
    EXPECT_EQ(bar->progress(), 0) << "behind the start line";

    Input::SetAxis("Vertical", 1);
    Ride(5);
    EXPECT_GT(bar->progress(), 0.1f);
    EXPECT_FLOAT_EQ(Find("progressFill")->GetComponent<Image>()->fillAmount(), bar->progress());
    EXPECT_FLOAT_EQ(Find("progressRider")->GetComponent<UIRect>()->anchorMin.x, bar->progress());

    GameObject* cloth = Find("CheckPointFlag1/Cloth");
    const float low = cloth->transform.position.y;
    const Color unpassed = Find("CheckpointMarker1")->GetComponent<Image>()->color;
    ASSERT_TRUE(Touch("CheckPoint", "CheckPoint1"));
    Ride(1);
    EXPECT_GT(cloth->transform.position.y, low + 2) << "run up the pole";
    EXPECT_NE(Find("CheckpointMarker1")->GetComponent<Image>()->color, unpassed);
}

TEST_F(FeelTest, TheCompletePanelCountsItsNumbersUpThenShowsTheStarsEarned) {
    EXPECT_EQ(CompleteCountUp::StarsFor(0, 10), 1);
    EXPECT_EQ(CompleteCountUp::StarsFor(5, 10), 2);
    EXPECT_EQ(CompleteCountUp::StarsFor(10, 10), 3);
    EXPECT_EQ(CompleteCountUp::StarsFor(0, 0), 3);

    Boot(0);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Touch("Coin"));
    ASSERT_TRUE(Touch("Finish"));
    const int total = GamePlayController::Instance()->levels[0].levelReward + 5;
    Ride(2.3);
    ASSERT_TRUE(Active("completePanel"));
    const int midway = std::stoi(TextOf("totalRewardTxt"));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, total) << "still counting";
    EXPECT_FALSE(Active("Star0"));
    Ride(1.5);
    EXPECT_EQ(TextOf("totalRewardTxt"), std::to_string(total));
    EXPECT_EQ(TextOf("totalCoinCollectedTxt"), "5");
    EXPECT_TRUE(Active("Star0"));
    EXPECT_TRUE(Active("Star1")) << "half the coins";
    EXPECT_FALSE(Active("Star2"));

    // A doubled reward written while it counts stands.
    SceneManager::LoadSceneNow("GamePlay");
    Frames(2);
    ASSERT_TRUE(Touch("Finish"));
    Ride(2.1);
    UIController::Instance()->OnVideoAdComplete();
    const std::string doubled = TextOf("totalRewardTxt");
    Ride(1);
    EXPECT_EQ(TextOf("totalRewardTxt"), doubled);
}

TEST_F(FeelTest, HoovesRaiseDustAtAPaceNotStandingACoinSparklesAndTheFinishThrowsConfetti) {
    Boot(0);
    const Particles* sparkle = Find("coinBurst")->GetComponent<Particles>();
    EXPECT_EQ(sparkle->alive(), 0);
    ASSERT_TRUE(Touch("Coin"));
    EXPECT_EQ(sparkle->alive(), 10);
    Ride(1);
    EXPECT_EQ(sparkle->alive(), 0) << "gone after their lifetime";

    const Particles* dust = Find("hoofDust")->GetComponent<Particles>();
    EXPECT_EQ(dust->alive(), 0) << "standing";
    Input::SetAxis("Vertical", 1);
    Ride(3);
    EXPECT_GT(dust->alive(), 3) << "at a canter";

    ASSERT_TRUE(Touch("Finish"));
    EXPECT_GT(Find("ConfettiBurst")->GetComponent<Particles>()->alive(), 20);
}

}  // namespace

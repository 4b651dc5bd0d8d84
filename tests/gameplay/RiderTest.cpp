// The rider's contacts on the real gameplay scene: coins, hazards and health, checkpoints and
// respawn, the finish sequence and the start line.
#include <gmock/gmock.h>

#include "core/CodePoolManager.h"
#include "engine/input/Input.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/Registry.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/GamePlayFixture.h"
#include "packages/horse/Animator.h"
#include "packages/horse/HorseInput.h"

using ::testing::Contains;
using ::testing::ElementsAre;

TEST_F(GamePlayTest, ACoinDisappearsShowsItsEffectPlaysItsSoundAndCounts) {
    Boot();
    // The coins are counted relative to the scene's own number, so adding coins to the level does
    // not break the test.
    const int before = CountActiveTagged("Coin");
    ASSERT_GE(before, 10);
    ASSERT_TRUE(Touch("Coin"));
    EXPECT_EQ(CountActiveTagged("Coin"), before - 1);
    EXPECT_TRUE(Active("coinEffect"));
    EXPECT_THAT(Audio::PlayedClips(), Contains("coin.wav"));
    EXPECT_EQ(TextOf("coinTxt"), "1");
}

TEST_F(GamePlayTest, ThreeHazardsAreSurvivedTheFourthOpensTheFailPanelAndARestartStartsWithFullHealth) {
    Boot();
    EXPECT_EQ(TextOf("playerHealthCountTxt"), "3") << "the scene's own text before any damage";
    // Health goes 3, 2, 1, 0 over the three hits and the panel stays closed even at 0; only a hit
    // taken with no health left opens it.
    for (int hit = 1; hit <= 3; ++hit) {
        ASSERT_TRUE(Touch("FailTrigger")) << hit;
        EXPECT_EQ(PlayerBehaviour::playerHealth, 3 - hit);
        EXPECT_EQ(TextOf("playerHealthCountTxt"), std::to_string(3 - hit)) << "after the decrease";
        EXPECT_FALSE(Active("failPanel"));
        // A hit switches the rider's collider off for four seconds. Waiting 4.2 lets it come back,
        // otherwise the next contact would not count.
        Seconds(4.2);
    }
    ASSERT_TRUE(Touch("FailTrigger"));
    EXPECT_TRUE(Active("failPanel"));
    EXPECT_EQ(PlayerBehaviour::playerHealth, 0);
    EXPECT_FALSE(RiderCollider()->enabled()) << "it stays off after the game is over";
    // Five seconds is longer than the usual four, so a re-enabling left pending by the last hit
    // would show here.
    Seconds(5);
    EXPECT_FALSE(RiderCollider()->enabled());

    Click("failPanel/RestartButton");
    Seconds(1.2);
    ASSERT_FALSE(Active("failPanel")) << "a fresh scene";
    // The health is a static member and outlives the scene, so loading a new scene does not by
    // itself refill it; the value 0 from the lost try has to be reset.
    EXPECT_EQ(PlayerBehaviour::playerHealth, 3) << "the health spent is full again";
    EXPECT_EQ(TextOf("playerHealthCountTxt"), "3");
    ASSERT_TRUE(Touch("FailTrigger"));
    EXPECT_FALSE(Active("failPanel")) << "the first hazard of the new try is survived";
    EXPECT_EQ(PlayerBehaviour::playerHealth, 2);
}

TEST_F(GamePlayTest, AHazardWithinFourSecondsOfTheLastDoesNothingAndTheRiderGoesBackToTheCheckpoint) {
    Boot();
    ASSERT_TRUE(Touch("CheckPoint", "CheckPoint0"));
    EXPECT_TRUE(Active("positionSavedDlg"));
    GameObject* checkpoint = Rider()->lastCheckPoint.Get();
    ASSERT_NE(checkpoint, nullptr);
    EXPECT_FALSE(checkpoint->activeSelf()) << "each checkpoint counts once";
    GameObject* player = Rider()->gameObject()->root();
    // The rider is moved and turned away from the checkpoint, so the matching values after the hit
    // can come only from the respawn. Only x, z and the heading are compared, not the height.
    player->transform.position = {30, 0, 90};
    player->transform.rotation = {0, 170, 0};

    ASSERT_TRUE(Touch("FailTrigger"));
    EXPECT_EQ(player->transform.position.x, checkpoint->transform.position.x);
    EXPECT_EQ(player->transform.position.z, checkpoint->transform.position.z);
    EXPECT_EQ(player->transform.rotation.y, checkpoint->transform.rotation.y);
    EXPECT_EQ(PlayerBehaviour::playerHealth, 2);

    // 3.8 s is just short of the four seconds and 3.8 + 0.4 = 4.2 just past them, so the two waits
    // close in on the moment the collider returns. The result of the contact in between is not
    // asserted, since the unchanged health is what matters.
    Seconds(3.8);
    Touch("FailTrigger");
    EXPECT_EQ(PlayerBehaviour::playerHealth, 2) << "the collider is still off";
    Seconds(0.4);
    EXPECT_TRUE(RiderCollider()->enabled());
    ASSERT_TRUE(Touch("FailTrigger"));
    EXPECT_EQ(PlayerBehaviour::playerHealth, 1);
}

TEST_F(GamePlayTest, AHazardBeforeAnyCheckpointCostsHealthAndLeavesTheRiderWhereItIs) {
    Boot();
    GameObject* player = Rider()->gameObject()->root();
    // With no checkpoint stored there is nowhere to go back to, so z must still be 20 after the
    // hit while the health drops from 3 to 2.
    player->transform.position = {1, 0, 20};
    ASSERT_TRUE(Touch("FailTrigger"));
    EXPECT_EQ(PlayerBehaviour::playerHealth, 2);
    EXPECT_EQ(player->transform.position.z, 20);
}

TEST_F(GamePlayTest, TheFinishRunsItsStepsAtOnceAndRaisesLevelCompleteOnceTwoSecondsLater) {
    Boot();
    int completions = 0;
    // The event keeps a pointer to this local counter, and the manager is reached through a
    // singleton that other tests use too, so the counter must be removed again before the body
    // ends.
    struct Counter {
        int* n;
        void Count() { ++*n; }
    } counter{&completions};
    GameManager::Instance().onLevelComplete.Add(&counter, &Counter::Count);

    ASSERT_TRUE(Touch("Finish"));
    GameObject* player = Rider()->gameObject()->root();
    // Everything up to the first wait is checked without a frame passing, so these steps have to
    // happen inside the contact itself; the complete panel alone is still to come.
    EXPECT_FALSE(Find("FinishGate/Finish")->activeSelf());
    EXPECT_FALSE(RiderCollider()->enabled());
    EXPECT_FALSE(player->GetComponent<HorseInput>()->enabled());
    EXPECT_EQ(player->GetComponent<Animator>()->currentState, "Neigh");
    EXPECT_FALSE(Find("AudioManager/Music")->GetComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(Active("finishEffects"));
    EXPECT_FALSE(Active("mainCamera"));
    EXPECT_FALSE(Active("playerControls"));
    EXPECT_FALSE(Active("completePanel"));

    // 1.9 s is still too early and 1.9 + 0.2 = 2.1 s is past the two seconds. The five seconds
    // after that would reveal a second raise.
    Seconds(1.9);
    EXPECT_EQ(completions, 0);
    Seconds(0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Active("completePanel"));
    Seconds(5);
    EXPECT_EQ(completions, 1);
    GameManager::Instance().onLevelComplete.Remove(&counter, &Counter::Count);
}

TEST_F(GamePlayTest, TheStartLineKeepsOnlyThisHorse) {
    // The choice is kept by the manager and not by the scene, so it is set before booting and put
    // back to 0 at the end, where other tests expect it.
    GameManager::Instance().currentSelectedCharacter = 1;
    Boot();
    GamePlayController* c = GamePlayController::Instance();
    ASSERT_TRUE(c->horses[1].Get()->activeSelf()) << "the chosen horse is shown";
    // Horse 0 is switched on beside the chosen horse 1, so that two are active at the line and the
    // contact has one to switch off.
    c->horses[0].Get()->SetActive(true);
    Rider()->gameObject()->SetActive(true);
    // The rider found first is horse 0 now; its start line keeps horse 0 alone.
    ASSERT_TRUE(Touch("Start"));
    EXPECT_THAT(std::vector<bool>({c->horses[0].Get()->activeSelf(), c->horses[1].Get()->activeSelf(),
                                   c->horses[2].Get()->activeSelf()}),
                ElementsAre(true, false, false));
    GameManager::Instance().currentSelectedCharacter = 0;
}

TEST_F(GamePlayTest, ADelayedColliderReEnableDueAfterItsSceneIsGoneTouchesNothing) {
    Boot();
    ASSERT_TRUE(Touch("FailTrigger"));
    // A handle gives null once its object is destroyed, where a plain pointer would be left
    // dangling, so the old collider can still be asked about after the scene has changed.
    Handle<Collider> old(RiderCollider());
    Click("PauseButton");
    Click("pausePanel/HomeButton");
    // The hit's four-second delay is still running when the menu appears after 1.2 s; the further
    // four seconds carry the clock past its end.
    Seconds(1.2);
    ASSERT_EQ(SceneManager::GetActiveSceneName(), "MainMenu");
    EXPECT_EQ(old.Get(), nullptr);
    Seconds(4);  // the pool's action comes due with nothing to act on
    for (const LogLine& l : Log::Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

namespace {

// Counts the contacts its object receives.
class ContactCounter : public Component {
public:
    int entered = 0;
    static void Register(ClassBinder<ContactCounter>&) {}
    void OnTriggerEnter(Collider&) override { ++entered; }
};

}  // namespace

TEST_F(GamePlayTest, ARiddenHorseEntersTheStartLineOnceAndEachCoinOfARowOnce) {
    Boot();
    // The type is registered before the first AddComponent of it, and the counter is put on the
    // line before the horse moves, so no entry is missed.
    RegisterComponent<ContactCounter>("ContactCounter");
    auto* start = Find("Level0/Start")->AddComponent<ContactCounter>();
    std::vector<GameObject*> row;
    // The row is gathered before the ride, while its coins are still there to be found, and the
    // same pointers are checked afterwards. The limit of 40 picks out the first five coins along
    // the track.
    for (GameObject* o : AllObjects())
        if (o->CompareTag("Coin") && o->transform.worldPosition().z < 40) row.push_back(o);
    ASSERT_EQ(row.size(), 5u);
    struct Counter {
        int n = 0;
        void Count() { ++n; }
    } coins;
    GameManager::Instance().onCoinCollect.Add(&coins, &Counter::Count);

    Input::SetAxis("Vertical", 1);
    // The ride lasts 6.5 s in whole steps of kDt, the fraction being cut off. The input is moved
    // on before each engine step, so every step sees the axis of its own frame.
    for (int i = 0; i < static_cast<int>(6.5f / kDt); ++i) {
        Input::NewFrame();
        Engine::Step(kDt);
    }
    Input::Reset();
    // Getting past 37 proves that the horse really rode along the row; otherwise a stuck horse
    // would look like a fault in the coins.
    EXPECT_GT(Rider()->gameObject()->root()->transform.worldPosition().z, 37);
    EXPECT_EQ(start->entered, 1) << "a line the horse stays across enters once";
    for (GameObject* c : row) EXPECT_FALSE(c->activeSelf()) << c->transform.worldPosition().z;
    // The loop shows that each of the five coins was taken, and a total of exactly 5 shows that
    // none was counted twice.
    EXPECT_EQ(coins.n, 5);
    EXPECT_EQ(TextOf("coinTxt"), "5");
    GameManager::Instance().onCoinCollect.Remove(&coins, &Counter::Count);
}

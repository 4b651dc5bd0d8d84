// The HUD on the real gameplay scene: the time display, pause, the panels and their buttons, and
// the hub's handlers across scene reloads.
#include <gmock/gmock.h>

#include "ads/AdsController.h"
#include "core/CodePoolManager.h"
#include "engine/io/File.h"
#include "engine/mediation/SimulatedNetwork.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/GamePlayFixture.h"
#include "gameplay/UIController.h"

TEST(UIControllerFormat, TimeTextPadsMinutesAndSecondsAndDoesNotWrapTheMinutes) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (Case c : {Case{0, "00 : 00"}, Case{59.99f, "00 : 59"}, Case{75.3f, "01 : 15"}, Case{600, "10 : 00"},
                   Case{6000, "100 : 00"}})
        EXPECT_EQ(UIController::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST_F(GamePlayTest, TheTimeTextRunsWithGameTimeAndPauseFreezesItAndTheTimerPool) {
    Boot();
    EXPECT_EQ(TextOf("timeTxt"), "00 : 00");
    Seconds(75.3);
    EXPECT_EQ(TextOf("timeTxt"), "01 : 15");

    bool ran = false;
    CodePoolManager::Instance()->Wait(1, [&] { ran = true; });
    Click("PauseButton");
    EXPECT_TRUE(Active("pausePanel"));
    EXPECT_EQ(Time::timeScale, 0);
    Seconds(10);
    EXPECT_EQ(TextOf("timeTxt"), "01 : 15");
    EXPECT_FALSE(ran);
    Click("pausePanel/ResumeButton");
    EXPECT_FALSE(Active("pausePanel"));
    EXPECT_EQ(Time::timeScale, 1);
    Seconds(1.1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(TextOf("timeTxt"), "01 : 16");
}

TEST_F(GamePlayTest, HomeWhilePausedLoadsTheMenuAfterOneSecondAtTimeScaleOne) {
    Boot();
    Click("PauseButton");
    Click("pausePanel/HomeButton");
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(Active("loadingWindow"));
    Seconds(0.9);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "GamePlay");
    Seconds(0.3);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MainMenu");
}

TEST_F(GamePlayTest, TheCompletePanelShowsCoinsRewardAndTotal) {
    Boot(2);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Touch("Coin"));
    ASSERT_TRUE(Touch("Finish"));
    Seconds(3.0);  // the panel opens at 2 s and counts its numbers up for 0.8 s
    const int reward = GamePlayController::Instance()->levels[2].levelReward;
    EXPECT_TRUE(Active("completePanel"));
    EXPECT_EQ(TextOf("totalCoinCollectedTxt"), "4");
    EXPECT_EQ(TextOf("levelRewardTxt"), std::to_string(reward));
    EXPECT_EQ(TextOf("totalRewardTxt"), std::to_string(reward + 4));
    EXPECT_EQ(SaveData::Instance->Coins, 5) << "collecting coins pays nothing into the balance";

    // Each completed double-reward video writes the same doubled total.
    auto* hud = UIController::Instance();
    hud->OnVideoAdComplete();
    hud->OnVideoAdComplete();
    EXPECT_EQ(TextOf("totalRewardTxt"), std::to_string((reward + 4) * 2));
}

TEST_F(GamePlayTest, NextMovesToTheFollowingLevelSavesAndReloadsThreeSecondsLater) {
    Boot(0);
    ASSERT_TRUE(Touch("Finish"));
    Seconds(2.1);
    File::Delete(data / "SavedGame.json");
    Click("NextButton");
    EXPECT_EQ(SaveData::Instance->LastSelectedLevel, 1);
    EXPECT_TRUE(File::Exists(data / "SavedGame.json"));
    EXPECT_TRUE(SaveData::Instance->LevelDatas[1].isUnlocked);
    const uint64_t loads = SceneManager::LoadCount();
    Seconds(2.9);
    EXPECT_EQ(SceneManager::LoadCount(), loads);
    Seconds(0.3);
    EXPECT_EQ(SceneManager::LoadCount(), loads + 1);
    Frames(2);
    EXPECT_EQ(GamePlayController::Instance()->spawnedLevel()->name, "Level1");
    EXPECT_EQ(TextOf("coinTxt"), "0");
    EXPECT_EQ(TextOf("timeTxt"), "00 : 00");
}

TEST_F(GamePlayTest, NextAfterTheLastLevelEntryPicksARandomLevelBelowSeven) {
    for (int run = 0; run < 6; ++run) {
        SetUp();
        Random::Seed(run);
        Boot(7, 8, 8);
        UIController::Instance()->OnClickNextButton();
        const int last = SaveData::Instance->LastSelectedLevel;
        EXPECT_TRUE(last >= 0 && last <= 6) << last;
        TearDown();
    }
}

TEST_F(GamePlayTest, DoubleRewardAndSkipLevelWithNoVideoChangeNothing) {
    Boot(1);
    ASSERT_TRUE(Touch("Finish"));
    Seconds(2.1);
    const std::string total = TextOf("totalRewardTxt");
    Click("DoubleRewardButton");
    EXPECT_EQ(TextOf("totalRewardTxt"), total);
    UIController::Instance()->OnClickSkipLevelButton();
    EXPECT_EQ(SaveData::Instance->LastSelectedLevel, 1);
}

TEST_F(GamePlayTest, ReloadingTheSceneLeavesExactlyOneHandlerOfEachKindOnTheHub) {
    Boot();
    for (int reload = 0; reload < 3; ++reload) {
        Click("PauseButton");
        Click("pausePanel/RestartButton");
        Seconds(1.2);
        Frames(2);
    }
    GameManager& hub = GameManager::Instance();
    EXPECT_EQ(hub.onCoinCollect.Count(), 2u) << "the HUD's and its feedback's";
    EXPECT_EQ(hub.onCheckPointCollected.Count(), 1u);
    EXPECT_EQ(hub.onGameOver.Count(), 2u) << "the HUD's and its feedback's";
    EXPECT_EQ(hub.onLevelComplete.Count(), 2u) << "the HUD's and the level controller's";
    EXPECT_EQ(hub.onPlayerGetDamage.Count(), 3u) << "the HUD's, its feedback's and the ridden horse's";
    ASSERT_TRUE(Touch("Coin"));
    EXPECT_EQ(TextOf("coinTxt"), "1");
}

namespace {

// The network ad controller as the first scene leaves it: kept across loads, every format loaded.
AdsController* MakeAdsController() {
    GameObject* o = GameObject::Create("AdsController");
    o->SetActive(false);
    auto* ads = o->AddComponent<AdsController>();
    GameObject* loading = GameObject::Create("interstitialLoadingScreen", o);
    loading->SetActive(false);
    ads->interstitialLoadingScreen = Handle<GameObject>(loading);
    ads->autoPauseGame = false;
    DontDestroyOnLoad(o);
    o->SetActive(true);
    return ads;
}

}  // namespace

TEST_F(GamePlayTest, DoubleRewardTwiceShowsTheSameDoubledTotalAndSkipLevelRunsTheNextSteps) {
    SimulatedNetwork::Reset();
    Boot(3);
    SaveData::Instance->mainJSON->Placement(AdPlacement::canShowAdOnNextLevelButton) = AdPlacements{};
    MakeAdsController();
    Seconds(2);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(Touch("Coin"));
    ASSERT_TRUE(Touch("Finish"));
    Seconds(2.1);
    SimulatedNetwork::CloseShowing();  // the complete screen's interstitial
    Seconds(3);
    const int reward = GameManager::Instance().currentLevelReward;
    for (int video = 0; video < 2; ++video) {
        Click("DoubleRewardButton");
        Seconds(0.2);
        ASSERT_TRUE(SimulatedNetwork::RewardShowing()) << video;
        Seconds(0.2);
        EXPECT_EQ(TextOf("totalRewardTxt"), std::to_string((reward + 2) * 2)) << video;
        Seconds(3);  // the next video loads
    }

    // Skip level: on the reward, the Next steps run with their own interstitial request.
    UIController::Instance()->OnClickSkipLevelButton();
    Seconds(0.2);
    ASSERT_TRUE(SimulatedNetwork::RewardShowing());
    Seconds(0.2);
    EXPECT_EQ(SaveData::Instance->LastSelectedLevel, 4);
    EXPECT_TRUE(Active("loadingWindow"));
    Seconds(0.2);
    EXPECT_EQ(SimulatedNetwork::State(AdFormat::Interstitial).placement, "canShowAdOnNextLevelButton");
    SimulatedNetwork::CloseShowing();
    Seconds(3.5);
    EXPECT_EQ(GamePlayController::Instance()->spawnedLevel()->name, "Level4");
    SimulatedNetwork::Reset();
}

TEST_F(GamePlayTest, NextAfterFinishingTheLastLevelGoesOnFromTheRandomLevelTheControllerPicked) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SetUp();
        Random::Seed(seed);
        Boot(7, 8, 8);
        ASSERT_TRUE(Touch("Finish"));
        Seconds(2.1);
        const int r = SaveData::Instance->LastSelectedLevel;  // picked by the level controller
        ASSERT_TRUE(r >= 0 && r < 8) << r;
        Click("NextButton");
        const int next = SaveData::Instance->LastSelectedLevel;
        if (r + 1 < 8)
            EXPECT_EQ(next, r + 1) << seed;
        else
            EXPECT_TRUE(next >= 0 && next <= 6) << seed;
        TearDown();
    }
}

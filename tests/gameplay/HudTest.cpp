// The HUD on the real gameplay scene: the time display, pause, the panels and their buttons, and
// the hub's handlers across scene reloads.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "ads/AdsController.h"
#include "core/CodePoolManager.h"
#include "engine/io/File.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/GamePlayFixture.h"
#include "gameplay/UIController.h"
#include "packages/mediation/SimulatedNetwork.h"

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
    EXPECT_EQ(Time::timeScale(), 0);
    Seconds(10);
    EXPECT_EQ(TextOf("timeTxt"), "01 : 15");
    EXPECT_FALSE(ran);
    Click("pausePanel/ResumeButton");
    EXPECT_FALSE(Active("pausePanel"));
    EXPECT_EQ(Time::timeScale(), 1);
    Seconds(1.1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(TextOf("timeTxt"), "01 : 16");
}

TEST_F(GamePlayTest, HomeWhilePausedLoadsTheMenuAfterOneSecondAtTimeScaleOne) {
    Boot();
    Click("PauseButton");
    Click("pausePanel/HomeButton");
    EXPECT_EQ(Time::timeScale(), 1);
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
    EXPECT_EQ(SaveData::Instance->Coins, 5 + reward + 4) << "the shown total is paid";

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
    // The HUD's own, its feedback's, and the level's sounds (GameSounds).
    EXPECT_EQ(hub.onCoinCollect.Count(), 2u) << "the HUD's and its feedback's";
    EXPECT_EQ(hub.onCheckPointCollected.Count(), 2u);
    EXPECT_EQ(hub.onGameOver.Count(), 3u);
    EXPECT_EQ(hub.onLevelComplete.Count(), 3u) << "the HUD's, the level controller's and the fanfare";
    EXPECT_EQ(hub.onPlayerGetDamage.Count(), 4u)
        << "the HUD's, its feedback's, the ridden horse's and the hit";
    ASSERT_TRUE(Touch("Coin"));
    EXPECT_EQ(TextOf("coinTxt"), "1");
}

namespace {

// The network ad controller as the first scene leaves it: kept across loads, every format loaded.
AdsController* MakeAdsController(bool autoPause = false) {
    GameObject* o = GameObject::Create("AdsController");
    o->SetActive(false);
    auto* ads = o->AddComponent<AdsController>();
    GameObject* loading = GameObject::Create("interstitialLoadingScreen", o);
    loading->SetActive(false);
    ads->interstitialLoadingScreen = Handle<GameObject>(loading);
    ads->autoPauseGame = autoPause;
    DontDestroyOnLoad(o);
    o->SetActive(true);
    return ads;
}

// Every place asks the network for its interstitial, except those in `off`.
void NetworkAdsEverywhereBut(std::initializer_list<AdPlacement> off = {}) {
    MainJSONData& doc = *SaveData::Instance->mainJSON;
    for (int p = 0; p < 14; ++p) doc.Placement(static_cast<AdPlacement>(p)) = AdPlacements{};
    for (AdPlacement p : off) doc.Placement(p)->canUse = false;
}

int SavedCoins(const TempDir& data) {
    return nlohmann::json::parse(File::ReadAllText(data / "SavedGame.json"))["Coins"].get<int>();
}

}  // namespace

// The HUD and the network ad controller as the game has them, every ad filled: an ad asked for by
// Pause, Home or Restart holds the game while it is up, and its close leaves the time scale the HUD
// set. (The pause ad of the Home and Restart cases is off: the HUD's own 0 is then what the ad sees.)
TEST_F(GamePlayTest, ANetworkAdAtPauseHomeOrRestartLeavesTheGameAtTheTimeScaleTheHudSet) {
    enum class Press { Pause, Home, Restart };
    for (Press press : {Press::Pause, Press::Home, Press::Restart}) {
        SCOPED_TRACE(static_cast<int>(press));
        SetUp();
        [&] {  // a failed ASSERT ends this case only
            Boot(0);
            if (press == Press::Pause)
                NetworkAdsEverywhereBut();
            else
                NetworkAdsEverywhereBut({AdPlacement::canShowAdOnPauseScreen});
            MakeAdsController(true);
            Seconds(2);  // the controller has loaded every format
            const uint64_t loads = SceneManager::LoadCount();
            Click("PauseButton");
            if (press == Press::Home) Click("pausePanel/HomeButton");
            if (press == Press::Restart) Click("pausePanel/RestartButton");
            Frames(1);
            ASSERT_TRUE(SimulatedNetwork::IsShowing());
            const float clock = UIController::Instance()->timeCounter;
            Seconds(3);
            ASSERT_EQ(SceneManager::LoadCount(), loads) << "no scene change behind the ad";
            EXPECT_EQ(UIController::Instance()->timeCounter, clock) << "the game stands still behind the ad";
            ASSERT_TRUE(SimulatedNetwork::CloseShowing());
            Seconds(1.5);
            switch (press) {
                case Press::Pause:
                    EXPECT_EQ(Time::timeScale(), 0);
                    EXPECT_TRUE(Active("pausePanel"));
                    EXPECT_EQ(UIController::Instance()->timeCounter, clock) << "paused under the panel";
                    Click("pausePanel/ResumeButton");
                    Seconds(1);
                    EXPECT_GT(UIController::Instance()->timeCounter, clock + 0.9f);
                    break;
                case Press::Home:
                    EXPECT_EQ(Time::timeScale(), 1);
                    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MainMenu");
                    break;
                case Press::Restart:
                    EXPECT_EQ(Time::timeScale(), 1);
                    EXPECT_EQ(SceneManager::LoadCount(), loads + 1) << "the level was loaded again";
                    EXPECT_FALSE(Active("pausePanel"));
                    Seconds(1);
                    EXPECT_GT(UIController::Instance()->timeCounter, 0.9f) << "the reloaded level runs";
                    break;
            }
        }();
        TearDown();
    }
}

// A won level pays its shown total into the wallet once; a completed doubling pays the difference
// to the doubled total once and its button is spent; Home pays nothing more, and the menu shows it.
TEST_F(GamePlayTest, WinningLevelOneDoublingItAndGoingHomeSavesTheDoubledTotalExactlyOnce) {
    Boot(0);
    NetworkAdsEverywhereBut();
    MakeAdsController(true);
    Seconds(2);
    const int start = SaveData::Instance->Coins;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Touch("Coin"));
    ASSERT_TRUE(Touch("Finish"));
    Seconds(2.1);
    ASSERT_TRUE(Active("completePanel"));
    // The panel counts its numbers up once the interstitial over it has gone.
    const int total = GameManager::Instance().currentLevelReward + 3;
    EXPECT_EQ(SavedCoins(data), start + total) << "the shown total is paid when the panel shows";
    GameManager::Instance().onLevelComplete.Raise();  // the panel shown a second time
    EXPECT_EQ(SaveData::Instance->Coins, start + total);
    ASSERT_TRUE(SimulatedNetwork::CloseShowing());  // the complete screen's interstitial
    Seconds(3);
    EXPECT_EQ(TextOf("totalRewardTxt"), std::to_string(total));

    Click("DoubleRewardButton");
    Seconds(0.2);
    ASSERT_TRUE(SimulatedNetwork::RewardShowing());
    Seconds(0.2);
    EXPECT_EQ(TextOf("totalRewardTxt"), std::to_string(total * 2));
    EXPECT_EQ(SavedCoins(data), start + total * 2) << "the difference to the doubled total";
    Seconds(3);  // another video has loaded
    EXPECT_FALSE(Find("DoubleRewardButton")->GetComponent<Button>()->Press()) << "spent once paid";
    UIController::Instance()->OnClickDoubleRewardButton();
    Seconds(0.2);
    EXPECT_FALSE(SimulatedNetwork::IsShowing()) << "no second doubling video";
    UIController::Instance()->OnVideoAdComplete();
    EXPECT_EQ(SaveData::Instance->Coins, start + total * 2);

    Click("completePanel/HomeButton");
    Seconds(0.2);
    SimulatedNetwork::CloseShowing();  // Home's interstitial
    Seconds(1.5);
    ASSERT_EQ(SceneManager::GetActiveSceneName(), "MainMenu");
    Frames(2);
    EXPECT_EQ(SavedCoins(data), start + total * 2) << "exactly once";
    EXPECT_EQ(TextOf("menuPanel/coinsTxt"), std::to_string(start + total * 2))
        << "the menu shows the balance";
}

TEST_F(GamePlayTest, RestartAfterAWinPaysNothingMoreAndTheSkipButtonIsSpentOnceGranted) {
    Boot(1, 8, 2);
    NetworkAdsEverywhereBut({AdPlacement::canShowAdOnCompleteScreen, AdPlacement::canShowAdOnRestartButton,
                             AdPlacement::canShowAdOnFailScreen, AdPlacement::canShowAdOnNextLevelButton});
    MakeAdsController(true);
    Seconds(2);
    const int start = SaveData::Instance->Coins;
    ASSERT_TRUE(Touch("Finish"));
    Seconds(3);  // the panel and its count
    const int total = std::stoi(TextOf("totalRewardTxt"));
    EXPECT_EQ(total, GameManager::Instance().currentLevelReward);
    const uint64_t loads = SceneManager::LoadCount();
    Click("completePanel/RestartButton");
    Seconds(1.5);
    EXPECT_EQ(SceneManager::LoadCount(), loads + 1);
    EXPECT_EQ(SaveData::Instance->Coins, start + total) << "Restart pays nothing";

    PlayerBehaviour::playerHealth = 0;
    ASSERT_TRUE(Touch("FailTrigger"));
    ASSERT_TRUE(Active("failPanel"));
    Click("failPanel/SkipLevelButton");
    Seconds(0.2);
    ASSERT_TRUE(SimulatedNetwork::RewardShowing());
    Seconds(0.2);
    EXPECT_EQ(SaveData::Instance->LastSelectedLevel, 2);
    EXPECT_FALSE(Find("failPanel/SkipLevelButton")->GetComponent<Button>()->interactable);
    UIController::Instance()->OnClickSkipLevelButton();
    Seconds(0.2);
    EXPECT_FALSE(SimulatedNetwork::IsShowing()) << "no second skip";
    EXPECT_EQ(SaveData::Instance->LastSelectedLevel, 2);
    EXPECT_EQ(SaveData::Instance->Coins, start + total) << "a skip pays no coins";
}

// A paid skip from the fail panel: the level it goes to is unlocked, so the level selection shows
// it open and selected, and it starts with full health again; nothing else is unlocked.
TEST_F(GamePlayTest, SkipLevelFromTheFailPanelUnlocksTheLevelItGoesToWhichStartsWithFullHealth) {
    Boot(2, 8, 3);
    NetworkAdsEverywhereBut({AdPlacement::canShowAdOnFailScreen, AdPlacement::canShowAdOnNextLevelButton,
                             AdPlacement::canShowAdOnPauseScreen, AdPlacement::canShowAdOnHomeButton});
    MakeAdsController();
    Seconds(2);
    for (int hit = 0; hit < 3; ++hit) {
        ASSERT_TRUE(Touch("FailTrigger"));
        Seconds(4.2);
    }
    ASSERT_TRUE(Touch("FailTrigger"));
    ASSERT_TRUE(Active("failPanel"));
    ASSERT_EQ(PlayerBehaviour::playerHealth, 0);

    Click("failPanel/SkipLevelButton");
    Seconds(0.2);
    ASSERT_TRUE(SimulatedNetwork::RewardShowing());
    Seconds(0.2);
    const SaveData& save = *SaveData::Instance;
    EXPECT_EQ(save.LastSelectedLevel, 3);
    EXPECT_TRUE(save.LevelDatas[3].isUnlocked);
    EXPECT_FALSE(save.LevelDatas[4].isUnlocked);
    const auto saved = nlohmann::json::parse(File::ReadAllText(data / "SavedGame.json"));
    EXPECT_TRUE(saved["LevelDatas"][3]["isUnlocked"].get<bool>()) << "saved with the move";
    Seconds(3.5);
    ASSERT_EQ(GamePlayController::Instance()->spawnedLevel()->name, "Level3");
    EXPECT_EQ(PlayerBehaviour::playerHealth, 3);
    EXPECT_EQ(TextOf("playerHealthCountTxt"), "3");
    ASSERT_TRUE(Touch("FailTrigger"));
    EXPECT_FALSE(Active("failPanel"));

    Click("PauseButton");
    Click("pausePanel/HomeButton");
    Seconds(1.5);
    ASSERT_EQ(SceneManager::GetActiveSceneName(), "MainMenu");
    Frames(2);
    Click("menuPanel/PlayButton");
    Click("horseSelection/PlayButton");
    Click("modeSelectionPanel/PlayButton");
    Frames(2);
    ASSERT_TRUE(Active("levelSelectionPanel"));
    EXPECT_FALSE(Active("levelSelectionPanel/Level04/lockMarker"));
    EXPECT_TRUE(Active("levelSelectionPanel/Level04/selectionMarker")) << "the level skipped to";
    EXPECT_TRUE(Active("levelSelectionPanel/Level05/lockMarker"));
    EXPECT_EQ(SaveData::Instance->LastSelectedLevel, 3);
}

// The health text is the rider's health from the first frame: a level started or restarted after
// a hit shows what is left, not the scene's 3.
TEST_F(GamePlayTest, TheHealthTextIsTheRidersHealthAtStartAfterEachHitAndAfterRestart) {
    PlayerBehaviour::playerHealth = 2;  // a hit in an earlier level
    Boot(0);
    EXPECT_EQ(TextOf("playerHealthCountTxt"), "2");
    ASSERT_TRUE(Touch("FailTrigger"));
    EXPECT_EQ(TextOf("playerHealthCountTxt"), "1");
    const uint64_t loads = SceneManager::LoadCount();
    Click("PauseButton");
    Click("pausePanel/RestartButton");
    Seconds(1.2);
    ASSERT_EQ(SceneManager::LoadCount(), loads + 1);
    EXPECT_EQ(TextOf("playerHealthCountTxt"), "1");
    EXPECT_EQ(TextOf("playerHealthCountTxt"), std::to_string(PlayerBehaviour::playerHealth));
}

TEST_F(GamePlayTest, TheClockStopsAtTheFinish) {
    Boot(0);
    Seconds(5);
    ASSERT_TRUE(Touch("Finish"));
    const std::string shown = TextOf("timeTxt");
    Seconds(10);
    EXPECT_EQ(TextOf("timeTxt"), shown);
    EXPECT_EQ(shown, "00 : 05");
}

TEST_F(GamePlayTest, DoubleRewardShowsTheDoubledTotalAndSkipLevelRunsTheNextSteps) {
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
    Click("DoubleRewardButton");
    Seconds(0.2);
    ASSERT_TRUE(SimulatedNetwork::RewardShowing());
    Seconds(0.2);
    EXPECT_EQ(TextOf("totalRewardTxt"), std::to_string((reward + 2) * 2));
    Seconds(3);  // the next video loads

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

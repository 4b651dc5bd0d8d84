// The ad behaviours where a player meets them in the shipped scenes: the house video on the main
// menu's More Games panel, a rewarded video for coins on the level selection, and the room made for
// the banner (the backdrop in the first scene, the gameplay controls lifted above it).
#include <gmock/gmock.h>

#include "app/ScriptRunner.h"
#include "core/SaveData.h"
#include "engine/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "support/TestHttpServer.h"
#include "tests/ads/AdsFixture.h"

namespace {

class AdScenesTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        Prefs::Open(data_.path());
        Prefs::SetInt("Consent", 1);  // straight on to the menu
        Settings::Load(Assets::PathOf("config/settings.json"));
        Settings::Override(
            "mainJsonFileUrl",
            "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/gameMeta.json");
        for (const char* scene : {"Consent", "MainMenu", "GamePlay"})
            SceneManager::RegisterScene(scene,
                                        Assets::PathOf(std::string("scenes/") + scene + ".scene.json"));
    }
    void TearDown() override {
        AdsTest::TearDown();
        HttpClient::Shutdown();
        Settings::Reset();
    }

    // From start-up to the main menu with both ad controllers on and their ads loaded.
    void ToTheMenu() {
        Engine::Start("Consent");
        for (int i = 0; i < 50 && SceneManager::GetActiveSceneName() != "MainMenu"; ++i) Seconds(0.1f);
        ASSERT_EQ(SceneManager::GetActiveSceneName(), "MainMenu");
        Seconds(5.0f);
        ASSERT_TRUE(AdsController::Instance());
        ASSERT_TRUE(QuarrowAds::Instance());
    }
    static GameObject* Find(const std::string& path) { return ScriptRunner::FindByPath(path); }
    static void Click(const std::string& path) {
        ASSERT_TRUE(Find(path)->GetComponent<Button>()->Press()) << path;
    }
    static std::string HouseVideoGame() {
        QW_Video* v = QuarrowAds::Instance()->video.Get();
        return Active(v->video.Ad) ? v->shownGame : "";
    }
};

}  // namespace

TEST_F(AdScenesTest, MoreGamesPlaysTheHouseVideoWhileItsPanelIsUp) {
    ToTheMenu();
    doc = GameMetaLoader::Instance().GetGameMeta();  // the document the start-up made live
    PromoteGames({"Alpha"});
    File::Copy(GALLOP_TEST_VIDEO, data_ / "Alpha.mp4");

    Click("menuPanel/MoreGamesButton");
    Seconds(0.2f);
    EXPECT_TRUE(Find("Canvas/moreGamesPanel")->activeSelf());
    EXPECT_EQ(HouseVideoGame(), "Alpha");
    Click("moreGamesPanel/DeveloperPageButton");
    EXPECT_FALSE(Application::OpenedUrls().empty()) << "the developer page, one tap further";

    Click("moreGamesPanel/BackButton");
    Seconds(0.2f);
    EXPECT_EQ(HouseVideoGame(), "");
    Click("menuPanel/MoreGamesButton");
    Seconds(0.2f);
    EXPECT_EQ(HouseVideoGame(), "Alpha") << "every opening of the panel plays it again";
}

TEST_F(AdScenesTest, TheLevelSelectionsRewardedVideoPaysFiftyCoinsOnlyWhenEarned) {
    ToTheMenu();
    Find("Canvas/levelSelectionPanel")->SetActive(true);
    Seconds(0.2f);
    const int before = SaveData::Instance->Coins;

    Click("levelSelectionPanel/FreeCoinsButton");
    Seconds(0.2f);
    ASSERT_TRUE(Net(AdFormat::Rewarded).showing);
    SimulatedNetwork::CloseShowing();  // closed early: nothing
    Seconds(0.5f);
    EXPECT_EQ(SaveData::Instance->Coins, before);

    Click("levelSelectionPanel/FreeCoinsButton");
    Seconds(0.2f);
    ASSERT_TRUE(SimulatedNetwork::RewardShowing());
    Seconds(0.2f);
    EXPECT_EQ(SaveData::Instance->Coins, before + 50);
    EXPECT_EQ(Find("levelSelectionPanel/Cointxt")->GetComponent<Text>()->text, std::to_string(before + 50));
}

// Online at start-up: the backdrop under the banner shows and the gameplay controls sit above it;
// offline neither, for the whole run.
TEST_F(AdScenesTest, TheRoomForTheBannerIsMadeOnlyWhenOnlineAtStartUp) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        SetUp();
        if (!online) Reachability::Set(NetworkReachability::NotReachable);
        ToTheMenu();
        EXPECT_EQ(Find("AdSafeAreaManager/adSpaceUI")->activeSelf(), online);
        Reachability::Set(online ? NetworkReachability::NotReachable
                                 : NetworkReachability::ReachableViaLocalAreaNetwork);
        SceneManager::LoadScene("GamePlay");
        Seconds(0.5f);
        ASSERT_EQ(SceneManager::GetActiveSceneName(), "GamePlay");
        UIRect* controls = Find("Canvas/playerControls")->GetComponent<UIRect>();
        EXPECT_FLOAT_EQ(controls->anchorMin.y, online ? 0.1f : 0.0f);
        EXPECT_FLOAT_EQ(controls->anchorMax.y, online ? 0.55f : 0.45f);
        TearDown();
    }
}

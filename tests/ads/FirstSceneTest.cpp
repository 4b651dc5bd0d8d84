// The first scene as shipped: the ad controllers ride along with the sync's object, so a scene load
// before their 3 s switch-on does not take them away.
#include <gtest/gtest.h>

#include "engine/io/Prefs.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Destroy.h"
#include "menus/QWV_MainMenu.h"
#include "support/TestHttpServer.h"
#include "tests/ads/AdsFixture.h"

namespace {

class FirstSceneTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        Prefs::Open(data_.path());
        Settings::Load(Assets::PathOf("config/settings.json"));
        Settings::Override(
            "mainJsonFileUrl",
            "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/gameMeta.json");
        SceneManager::RegisterScene("Consent", Assets::PathOf("scenes/Consent.scene.json"));
        SceneManager::RegisterScene("MainMenu", [] { GameObject::Create("menuPanel"); });
    }
    void TearDown() override { AdsTest::TearDown(); }
};

}  // namespace

TEST_F(FirstSceneTest, TheControllersSurviveASceneLoadBeforeTheyAreSwitchedOn) {
    SceneManager::LoadSceneNow("Consent");
    Seconds(2.0f);
    SceneManager::LoadScene("MainMenu");
    Seconds(0.2f);
    ASSERT_EQ(SceneManager::GetActiveSceneName(), "MainMenu");
    EXPECT_EQ(AdsController::Instance(), nullptr) << "not yet switched on";
    Seconds(1.0f);
    AdsController* ads = AdsController::Instance();
    QuarrowAds* house = QuarrowAds::Instance();
    ASSERT_TRUE(ads);
    ASSERT_TRUE(house);
    EXPECT_EQ(ads->gameObject()->Path(), "GameRemoteServer/AdsController");
    ASSERT_TRUE(house->banner.Get() && house->interstitial.Get() && house->video.Get())
        << "views from templates";
    Seconds(1.5f);  // the start routine's first 0.8 s step and the load
    EXPECT_TRUE(Net(AdFormat::Interstitial).loaded);

    SceneManager::LoadScene("MainMenu");  // and a later load keeps them too
    Seconds(0.2f);
    EXPECT_EQ(AdsController::Instance(), ads);
    EXPECT_EQ(QuarrowAds::Instance(), house);
}

// The shipped scenes from the consent gate on: the first menu is up before the controller comes on,
// and still gets its banner, asked for once.
TEST_F(FirstSceneTest, TheFirstMainMenuGetsItsBannerWhenTheControllerComesOn) {
    SceneManager::RegisterScene("MainMenu", Assets::PathOf("scenes/MainMenu.scene.json"));
    Prefs::SetInt("Consent", 1);  // a later run: the gate goes straight on to the menu
    SceneManager::LoadSceneNow("Consent");
    for (int i = 0; i < 40 && SceneManager::GetActiveSceneName() != "MainMenu"; ++i) Seconds(0.1f);
    ASSERT_EQ(SceneManager::GetActiveSceneName(), "MainMenu");
    ASSERT_EQ(AdsController::Instance(), nullptr) << "the menu is up before the controller";
    EXPECT_EQ(Net(AdFormat::Banner).shows, 0);

    Seconds(3.0f);
    AdsController* ads = AdsController::Instance();
    ASSERT_TRUE(ads);
    EXPECT_TRUE(Net(AdFormat::Banner).showing);
    EXPECT_EQ(Net(AdFormat::Banner).shows, 1) << "one request, not two";
    EXPECT_TRUE(ads->isBannerShowing);

    SceneManager::LoadScene("MainMenu");  // back from a level: the controller is on, one more request
    Seconds(1.0f);
    EXPECT_EQ(Net(AdFormat::Banner).shows, 2);
}

// A menu that was left before the controller came on asks for nothing.
TEST_F(FirstSceneTest, ARequestOfAMenuThatIsGoneIsDropped) {
    SceneManager::LoadSceneNow("Consent");
    Seconds(0.2f);
    GameObject* menu = GameObject::Create("menuPanel");
    AdsController::RequestBannerWhenOn(menu->AddComponent<QWV_MainMenu>());
    Destroy(menu);
    Seconds(4.5f);
    ASSERT_TRUE(AdsController::Instance());
    EXPECT_EQ(Net(AdFormat::Banner).shows, 0);
}

#pragma once
// A clean engine with the ad components registered, a fresh save record whose document switches
// every place on, a temporary data folder, the simulated network at its defaults and the device
// online. Helpers build the two controllers as the first scene has them.

#include <memory>
#include <string>

#include "ads/AdsController.h"
#include "ads/InterstitialPacing.h"
#include "ads/QW_Banner.h"
#include "ads/QW_Interstitial.h"
#include "ads/QW_Video.h"
#include "ads/QuarrowAds.h"
#include "app/Registration.h"
#include "core/SaveData.h"
#include "engine/io/File.h"
#include "engine/media/AudioListener.h"
#include "engine/media/Texture.h"
#include "engine/platform/Application.h"
#include "engine/platform/Reachability.h"
#include "engine/scene/Resources.h"
#include "engine/time/GameHold.h"
#include "packages/mediation/MediationSdk.h"
#include "packages/mediation/SimulatedNetwork.h"
#include "remoteconfig/GameMetaLoader.h"
#include "support/EngineFixture.h"
#include "support/RunGallop.h"

class AdsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterGame();
        Application::SetPersistentDataPath(data_.path());
        Reachability::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
        SaveData::Instance = std::make_shared<SaveData>();
        doc = SaveData::Instance->mainJSON;
        for (int p = 0; p < 14; ++p) doc->Placement(static_cast<AdPlacement>(p)) = AdPlacements{};
    }
    void TearDown() override {
        EngineTest::TearDown();
        SaveData::Instance.reset();
    }

    // The network controller, started and past its start routine (every format loaded).
    AdsController* MakeController(bool autoPause = true) {
        GameObject* o = GameObject::Create("AdsController");
        o->SetActive(false);
        auto* ads = o->AddComponent<AdsController>();
        GameObject* loading = GameObject::Create("interstitialLoadingScreen", o);
        loading->SetActive(false);
        GameObject* area = GameObject::Create("bannerSafeArea", o);
        area->SetActive(false);
        ads->interstitialLoadingScreen = Handle<GameObject>(loading);
        ads->bannerSafeArea = Handle<GameObject>(area);
        ads->autoPauseGame = autoPause;
        o->SetActive(true);
        Seconds(2.0f);
        return ads;
    }

    // The house-ad presenter with the views of assets/templates/.
    QuarrowAds* MakePresenter() {
        GameObject* o = GameObject::Create("QuarrowAds");
        o->SetActive(false);
        auto* house = o->AddComponent<QuarrowAds>();
        house->bannerTemplate = TemplateRef<QW_Banner>(Resources::Load("HouseBanner"));
        house->interstitialTemplate = TemplateRef<QW_Interstitial>(Resources::Load("HouseInterstitial"));
        house->videoTemplate = TemplateRef<QW_Video>(Resources::Load("HouseVideo"));
        o->SetActive(true);
        return house;
    }

    // Lists `names` as promoted games with pictures on disk, and turns house ads on.
    void PromoteGames(std::initializer_list<const char*> names) {
        doc->enableCrossPromotion = true;
        doc->isAllAdsDownloaded = true;
        doc->games.emplace();
        for (const char* name : names) {
            auto g = std::make_shared<GameInfo>();
            g->gameName = name;
            g->description = std::string("About ") + name;
            g->gameUrl = std::string("https://example.com/") + name;
            g->gameNameOnVideo = std::string("Play ") + name;
            g->localIconPath = data_ / (std::string(name) + "_icon.png");
            g->localfeaturePath = data_ / (std::string(name) + "_feature.png");
            g->localVideoPath = data_ / (std::string(name) + ".mp4");
            File::WriteAllBytes(*g->localIconPath, Texture(4, 4).EncodePNG());
            File::WriteAllBytes(*g->localfeaturePath, Texture(8, 4).EncodePNG());
            doc->games->push_back(g);
        }
    }

    // Runs frames of 0.1 s real time until `s` seconds have passed.
    static void Seconds(float s, float dt = 0.1f) {
        for (float t = 0; t < s - 1e-4f; t += dt) Engine::Step(dt);
    }

    static bool Active(const Handle<GameObject>& o) { return o.Get() && o.Get()->activeInHierarchy(); }
    static SimulatedNetwork::FormatState Net(AdFormat f) { return SimulatedNetwork::State(f); }

    static std::string HouseBannerGame(QuarrowAds* house) {
        QW_Banner* b = house->banner.Get();
        return Active(b->bannerBottom.bannerAD) || Active(b->bannerTop.bannerAD) ? b->shownGame : "";
    }
    static bool HouseInterstitialUp(QuarrowAds* house) {
        return Active(house->interstitial.Get()->interstitialAd.Ad);
    }

    TempDir data_;
    std::shared_ptr<MainJSONData> doc;
};

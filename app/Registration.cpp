#include "app/Registration.h"

#include "ads/AdSafeAreaManager.h"
#include "ads/AdsController.h"
#include "ads/InterstitialAdRequest.h"
#include "ads/LoadingScreenAutohide.h"
#include "ads/QW_Banner.h"
#include "ads/QW_Interstitial.h"
#include "ads/QW_Video.h"
#include "ads/QuarrowAds.h"
#include "ads/RewardedVideo.h"
#include "ads/SafeAreaRect.h"
#include "ads/ShowCrossPromoVideoDisable.h"
#include "ads/ShowCrossPromoVideoEnable.h"
#include "core/BootGame.h"
#include "core/CodePool.h"
#include "core/CodePoolManager.h"
#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/Registry.h"
#include "remoteconfig/GameRemoteServer.h"
#include "remoteconfig/ProjectJsonExporter.h"

void RegisterGame() {
    RegisterEngineComponents();
    RegisterComponent<CodePoolManager>("CodePoolManager");
    RegisterComponent<CodePool>("CodePool");
    RegisterComponent<GameRemoteServer>("GameRemoteServer");
    RegisterComponent<ProjectJsonExporter>("ProjectJsonExporter");
    RegisterComponent<VideoPlayer>("VideoPlayer");
    RegisterComponent<AdsController>("AdsController");
    RegisterComponent<QuarrowAds>("QuarrowAds");
    RegisterComponent<QW_Banner>("QW_Banner");
    RegisterComponent<QW_Interstitial>("QW_Interstitial");
    RegisterComponent<QW_Video>("QW_Video");
    RegisterComponent<RewardedVideo>("RewardedVideo");
    RegisterComponent<ShowCrossPromoVideoEnable>("ShowCrossPromoVideoEnable");
    RegisterComponent<ShowCrossPromoVideoDisable>("ShowCrossPromoVideoDisable");
    RegisterComponent<AdSafeAreaManager>("AdSafeAreaManager");
    RegisterComponent<SafeAreaRect>("SafeAreaRect");
    RegisterComponent<LoadingScreenAutohide>("LoadingScreenAutohide");
    RegisterComponent<InterstitialAdRequest>("InterstitialAdRequest");
    Engine::OnBeforeFirstScene(&BootGame::InitGame);
}

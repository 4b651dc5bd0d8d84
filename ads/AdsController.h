#pragma once
// The game's single gateway to the ad-mediation SDK: initialises it with fixed consent flags, keeps
// one interstitial, rewarded video and app-open ad loaded, shows the bottom banner, serves the
// placement policy's interstitials (falling back to the house interstitial), pays rewarded videos
// through a one-shot callback, and saves the game when the application loses focus or quits.
//
//   if (auto* ads = AdsController::Instance()) {
//       ads->onRewardedVideoAdCompleted = nullptr;
//       ads->onRewardedVideoAdCompleted = [this] { DoubleTheReward(); };
//       ads->ShowRewardedVideo();
//   }

#include <functional>
#include <memory>

#include "core/MainJSONData.h"
#include "engine/io/RepeatedLog.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "packages/mediation/AdError.h"
#include "packages/mediation/AdInfo.h"
#include "packages/mediation/AppOpenAd.h"
#include "packages/mediation/BannerView.h"

class AdsController : public Component {
public:
    std::function<void()> onRewardedVideoAdCompleted;  // pending reward; runs at most once, then cleared
    Handle<GameObject> bannerSafeArea;                 // makes room for the banner; set in the scene
    Handle<GameObject> interstitialLoadingScreen;      // overlay while an interstitial comes up
    AppOpenAd* appOpenAd = nullptr;                    // the SDK's app-open object once requested
    std::unique_ptr<BannerView> bannerAdView;          // the current banner; empty until requested
    bool autoPauseGame = true;                         // handed to the SDK at start
    bool isBannerShowing = false;                      // a network banner reported loaded or opened
    std::function<void()> onBannerAdShowing;           // the network banner loaded, opened or failed to open

    AdsController();
    ~AdsController() override;

    // The registered controller; when none is (or it was destroyed), the first one found among the
    // loaded scenes, which is then registered and kept across scene loads. Null when there is none.
    static AdsController* Instance();

    // The main menu's banner request: made at once when a controller is on, otherwise held until the
    // controller starts (it comes on a few seconds after start-up, when the first menu is already up)
    // and made then, once, if `requester` is still there.
    static void RequestBannerWhenOn(Component* requester);

    static void Register(ClassBinder<AdsController>& c);

    void Awake() override;      // registers itself, or destroys its object when another is registered
    void Start() override;      // the start routine
    void OnDestroy() override;  // unhooks every SDK handler
    void OnApplicationFocus(bool hasFocus) override;  // back: app-open ad; away: save
    void OnApplicationQuit() override;                // save

    void ShowInterstitialAds(AdPlacement adPlacement);  // network interstitial, else the house one
    void ShowInterstialLoadingScreen(bool status);
    void RequestAndShowAdmobBanner();  // (re)creates and loads the bottom banner
    void HideBanner();
    void RequestAdmobRewardedVideo();
    void ShowRewardedVideo();  // runs onRewardedVideoAdCompleted only when the reward is earned

private:
    Routine InitRoutine();  // the start routine
    void InitializeSDK(bool status, const AdError& error);
    void RequestInterstitial();
    void OnInterstitialAdLoadedEvent(const AdInfo& ad);
    void OnInterstitialAdLoadFailedEvent(const AdInfo& ad, const AdError& error);
    void OnInterstitialAdOpenedEvent(const AdInfo& ad);
    void OnInterstitialAdOpenFailedEvent(const AdInfo& ad, const AdError& error);
    void OnInterstitialAdClosedEvent(const AdInfo& ad);
    void ReloadBannerAd();
    void OnBannerAdLoadedEvent(const AdInfo& ad);
    void OnBannerAdFailedToLoadEvent(const AdInfo& ad, const AdError& error);
    void OnBannerAdOpenedEvent(const AdInfo& ad);
    void OnBannerAdFailedToOpenEvent(const AdInfo& ad, const AdError& error);
    void OnBannerAdClosedEvent(const AdInfo& ad);
    void OnRewardAdClosedEvent(const AdInfo& ad);
    void OnRewardAdOpenFailedEvent(const AdInfo& ad, const AdError& error);
    void OnRewardAdEarnedEvent(const AdInfo& ad);
    void giveReward();
    void RequestAppOpen();
    void OnAppOpenAdLoadedEvent(const AdInfo& ad);
    void OnAppOpenAdLoadFailedEvent(const AdInfo& ad, const AdError& error);
    void OnAppOpenAdOpenedEvent(const AdInfo& ad);
    void OnAppOpenAdOpenFailedEvent(const AdInfo& ad, const AdError& error);
    void OnAppOpenAdClosedEvent(const AdInfo& ad);
    void DestroyBannerView();
    void UnhookAll();
    std::shared_ptr<MainJSONData> Document() const;

    // The SDK's failure lines: the same failure again (a retry while offline) is counted, not
    // written again; the next success of that ad starts afresh.
    RepeatedLog bannerLoadFailures_, bannerOpenFailures_, appOpenLoadFailures_, appOpenOpenFailures_;

    static inline Handle<AdsController> instance;
    static inline Handle<Component> bannerRequester;  // a menu that asked before any controller was on
};

/*
 * Drives the banner, interstitial, rewarded and app-open ads through handlers added to the
 * mediation SDK's events, with the house ads standing in for banners and interstitials. Start
 * launches a staggered routine that hooks the full-screen ads and loads them; after that, the
 * closed and open-failed handlers load the next interstitial or rewarded video. The banner is a
 * view owned here and rebuilt for each request, and isBannerShowing decides whether a failure
 * brings up the house banner. The handlers are bound to this object, so OnDestroy has to remove
 * them before it goes away.
 */
#include "ads/AdsController.h"

#include <exception>
#include <string>

#include "ads/InterstitialPacing.h"
#include "ads/QuarrowAds.h"
#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/io/Log.h"
#include "engine/platform/Reachability.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "packages/mediation/BannerView.h"
#include "packages/mediation/MediationSdk.h"
#include "remoteconfig/GameMetaLoader.h"

namespace {

std::string SdkText(const std::string& text) {
    return MediationSdk::LogTag() + " " + text;
}

void SdkLog(const std::string& text) {
    Log::Info(SdkText(text));
}

// False while there is no save record, so ads count as not removed until one exists.
bool RemoveAds() {
    return SaveData::Instance && SaveData::Instance->RemoveAds;
}

// Saving must not end the game: a full or read-only folder leaves the previous file in place.
void SaveGame() {
    try {
        QWDataBase::SaveProgress();
    } catch (const std::exception& e) {
        Log::Error(std::string("Could not save the game, the previous save file is kept: ") + e.what());
    }
}

}  // namespace

AdsController::AdsController() = default;
AdsController::~AdsController() = default;

AdsController* AdsController::Instance() {
    if (AdsController* registered = instance.Get()) return registered;
    AdsController* found = FindObjectOfType<AdsController>();
    // When the search finds nothing this stores an empty handle, so the next call searches again.
    instance = Handle<AdsController>(found);
    if (found && found->gameObject()) DontDestroyOnLoad(found->gameObject());
    return found;
}

// Only one request is held: a later requester replaces an earlier one, and a request served at
// once clears the slot so that Start does not ask a second time.
void AdsController::RequestBannerWhenOn(Component* requester) {
    if (AdsController* ads = Instance()) {
        bannerRequester.Reset();
        ads->RequestAndShowAdmobBanner();
        return;
    }
    bannerRequester = Handle<Component>(requester);
}

void AdsController::Register(ClassBinder<AdsController>& c) {
    c.Field("bannerSafeArea", &AdsController::bannerSafeArea);
    c.Field("interstitialLoadingScreen", &AdsController::interstitialLoadingScreen);
    c.Field("autoPauseGame", &AdsController::autoPauseGame);
    c.Operation("ShowInterstitialAds", &AdsController::ShowInterstitialAds);
    c.Operation("ShowInterstialLoadingScreen", &AdsController::ShowInterstialLoadingScreen);
    c.Operation("RequestAndShowAdmobBanner", &AdsController::RequestAndShowAdmobBanner);
    c.Operation("HideBanner", &AdsController::HideBanner);
    c.Operation("RequestAdmobRewardedVideo", &AdsController::RequestAdmobRewardedVideo);
    c.Operation("ShowRewardedVideo", &AdsController::ShowRewardedVideo);
}

void AdsController::Awake() {
    // Instance can register this very object through its search before Awake runs, so only a
    // different registered controller makes this one a duplicate.
    AdsController* registered = instance.Get();
    if (!registered) {
        instance = Handle<AdsController>(this);
        DontDestroyOnLoad(gameObject());
    } else if (registered != this) {
        Destroy(gameObject());
    }
}

void AdsController::Start() {
    if (instance.Get() != this) return;  // a copy on its way out starts nothing
    StartRoutine(InitRoutine());
    // Read before the reset below; a menu that has gone away since it asked gives null here, and
    // no banner is requested for it.
    const bool menuWaiting = bannerRequester.Get() != nullptr;
    bannerRequester.Reset();
    if (menuWaiting) RequestAndShowAdmobBanner();
}

// UnhookAll covers the SDK's shared ad objects, while the banner's handlers sit on the view itself
// and go with it.
void AdsController::OnDestroy() {
    UnhookAll();
    DestroyBannerView();
}

void AdsController::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        // Null until RequestAppOpen has run, about 0.8 s after Start, so gaining focus during
        // start-up shows no ad.
        if (appOpenAd) appOpenAd->Show();
    } else {
        // Mobile systems can end a backgrounded application without a quit call, so progress is
        // saved here as well as in OnApplicationQuit.
        SaveGame();
    }
}

void AdsController::OnApplicationQuit() {
    SaveGame();
}

// Flags, retry settings and the initialisation handler are in place before Initialize is called.
// The loads are then spread out: app-open and interstitial after 0.8 s, the rewarded video after
// another 0.8 s, so about 1.6 s in.
Routine AdsController::InitRoutine() {
    MediationSdk::SetAutoPauseGame(autoPauseGame);
    MediationSdk::SetGdprConsent(true);
    MediationSdk::SetCcpaFlag(false);
    MediationSdk::SetCoppaFlag(false);
    MediationSdk::AppOpen().retryAfterDelay = true;
    MediationSdk::Interstitial().retryAfterDelay = true;
    MediationSdk::Rewarded().retryAfterDelay = true;
    MediationSdk::onSdkInitialized().Add(this, &AdsController::InitializeSDK);
    MediationSdk::Initialize();
    co_await WaitSeconds(0.8f);
    RequestAppOpen();
    RequestInterstitial();
    co_await WaitSeconds(0.8f);
    RequestAdmobRewardedVideo();
}

// The report is not used: the first loads are timed by InitRoutine and do not wait for it.
void AdsController::InitializeSDK(bool, const AdError&) {}

// ---- interstitial ----

void AdsController::RequestInterstitial() {
    if (!Document()->enableAds) return;
    try {
        InterstitialAd& ad = MediationSdk::Interstitial();
        // The handlers go on before Load, so that no report of this load can arrive unheard.
        ad.onAdLoaded.Add(this, &AdsController::OnInterstitialAdLoadedEvent);
        ad.onAdLoadFailed.Add(this, &AdsController::OnInterstitialAdLoadFailedEvent);
        ad.onAdOpened.Add(this, &AdsController::OnInterstitialAdOpenedEvent);
        ad.onAdOpenFailed.Add(this, &AdsController::OnInterstitialAdOpenFailedEvent);
        ad.onAdClosed.Add(this, &AdsController::OnInterstitialAdClosedEvent);
        ad.Load();
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + "_Interstitial Not Loaded");
    }
}

void AdsController::OnInterstitialAdLoadedEvent(const AdInfo&) {}

// The SDK retries by itself (retry flag set at start).
void AdsController::OnInterstitialAdLoadFailedEvent(const AdInfo&, const AdError&) {}

void AdsController::OnInterstitialAdOpenedEvent(const AdInfo&) {
    // Pacing counts from the moment the ad really opens, not from the request, so a show that
    // fails does not hold back the next interstitial.
    InterstitialPacing::Shown();
    if (GameObject* screen = interstitialLoadingScreen.Get()) screen->SetActive(false);
}

// Together with the closed handler this keeps the supply going: an interstitial that was shown or
// failed to open is followed by a request for the next.
void AdsController::OnInterstitialAdOpenFailedEvent(const AdInfo&, const AdError&) {
    MediationSdk::Interstitial().Load();
}

void AdsController::OnInterstitialAdClosedEvent(const AdInfo&) {
    MediationSdk::Interstitial().Load();
}

void AdsController::ShowInterstitialAds(AdPlacement adPlacement) {
    if (RemoveAds()) return;
    if (!Document()->enableAds) return;
    // The overlay goes up before it is known whether an ad will come. The opened handler takes it
    // down for a network ad; LoadingScreenAutohide handles the case where none appears.
    if (GameObject* screen = interstitialLoadingScreen.Get()) screen->SetActive(true);
    try {
        QuarrowAds* house = QuarrowAds::Instance();
        // With a network banner up, closing the house interstitial builds that banner anew. The
        // callback holds a handle instead of a bare pointer, so it does nothing if this controller
        // has been destroyed by then.
        if (isBannerShowing && house) {
            house->onInterstitialClosed = [self = Handle<AdsController>(this)] {
                if (AdsController* c = self.Get()) c->ReloadBannerAd();
            };
        }
        // The network ad is shown only when it is both loaded and the device is reachable. An
        // interstitial loaded before the connection dropped is therefore passed over, and the
        // house one is shown if there is a presenter.
        if (!MediationSdk::Interstitial().IsLoaded()) {
            if (house) house->ShowInterstitialAd();
        } else if (Reachability::IsReachable()) {
            MediationSdk::Interstitial().Show(MainJSONData::PlacementName(adPlacement));
        } else if (house) {
            house->ShowInterstitialAd();
        }
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

void AdsController::ShowInterstialLoadingScreen(bool status) {
    if (GameObject* screen = interstitialLoadingScreen.Get()) screen->SetActive(status);
}

// ---- banner ----

void AdsController::RequestAndShowAdmobBanner() {
    std::shared_ptr<MainJSONData> doc = Document();
    if (!doc->enableAds) return;
    if (!doc->canShowBanner || RemoveAds()) return;
    if (GameObject* area = bannerSafeArea.Get()) area->SetActive(true);
    try {
        // The view that reported loaded goes with the old one: until the new one loads nothing shows,
        // so a failure of the new one must bring up the house banner.
        DestroyBannerView();
        isBannerShowing = false;
        bannerAdView = std::make_unique<BannerView>(BannerSize::Banner, BannerPosition::Bottom);
        // A new view has no handlers, so they are added again on each request, before Load can
        // report anything.
        bannerAdView->onAdLoaded.Add(this, &AdsController::OnBannerAdLoadedEvent);
        bannerAdView->onAdLoadFailed.Add(this, &AdsController::OnBannerAdFailedToLoadEvent);
        bannerAdView->onAdOpened.Add(this, &AdsController::OnBannerAdOpenedEvent);
        bannerAdView->onAdOpenFailed.Add(this, &AdsController::OnBannerAdFailedToOpenEvent);
        bannerAdView->onAdClosed.Add(this, &AdsController::OnBannerAdClosedEvent);
        bannerAdView->Load();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

void AdsController::ReloadBannerAd() {
    RequestAndShowAdmobBanner();
}

void AdsController::HideBanner() {
    if (!bannerAdView) return;
    bannerAdView->Hide();
    // A hidden banner must not count as showing, because ShowInterstitialAds and the banner
    // failure handlers read this flag.
    isBannerShowing = false;
}

void AdsController::OnBannerAdLoadedEvent(const AdInfo&) {
    SdkLog("OnBannerAdLoadedEvent event received");
    bannerLoadFailures_.Reset();
    // Set before the callback runs, so a listener that reads the flag already sees the banner as
    // showing.
    isBannerShowing = true;
    if (onBannerAdShowing) onBannerAdShowing();
    if (QuarrowAds* house = QuarrowAds::Instance()) house->HideBanner();
}

void AdsController::OnBannerAdFailedToLoadEvent(const AdInfo&, const AdError& error) {
    bannerLoadFailures_.Write(
        SdkText("OnBannerAdFailedToLoadEvent event received with error: " + error.ToString()));
    // A failure that comes while a network banner is already up leaves that banner alone; the
    // house banner only fills an empty place.
    if (!isBannerShowing)
        if (QuarrowAds* house = QuarrowAds::Instance()) house->ShowBanner();
}

// Reaches the same state as the loaded report, so the house banner steps aside whichever of the
// two arrives first.
void AdsController::OnBannerAdOpenedEvent(const AdInfo&) {
    if (onBannerAdShowing) onBannerAdShowing();
    isBannerShowing = true;
    SdkLog("OnBannerAdOpenedEvent event received");
    bannerOpenFailures_.Reset();
    if (QuarrowAds* house = QuarrowAds::Instance()) house->HideBanner();
}

void AdsController::OnBannerAdFailedToOpenEvent(const AdInfo&, const AdError& error) {
    // Listeners are told of a failed open too, whereas a failed load does not notify them.
    if (onBannerAdShowing) onBannerAdShowing();
    bannerOpenFailures_.Write(
        SdkText("OnBannerAdFailedToOpenEvent event received with error: " + error.ToString()));
    if (!isBannerShowing)
        if (QuarrowAds* house = QuarrowAds::Instance()) house->ShowBanner();
}

void AdsController::OnBannerAdClosedEvent(const AdInfo&) {
    SdkLog("OnBannerAdClosedEvent event received");
    if (QuarrowAds* house = QuarrowAds::Instance()) house->HideBanner();
}

// ---- rewarded ----

void AdsController::RequestAdmobRewardedVideo() {
    try {
        RewardedAd& ad = MediationSdk::Rewarded();
        ad.onAdClosed.Add(this, &AdsController::OnRewardAdClosedEvent);
        ad.onAdRewardEarned.Add(this, &AdsController::OnRewardAdEarnedEvent);
        ad.onAdOpenFailed.Add(this, &AdsController::OnRewardAdOpenFailedEvent);
        ad.Load();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

// Closing pays nothing: the reward comes only through the earned report, so a video left early
// just leads to the next load.
void AdsController::OnRewardAdClosedEvent(const AdInfo&) {
    MediationSdk::Rewarded().Load();
}

void AdsController::OnRewardAdOpenFailedEvent(const AdInfo&, const AdError&) {
    MediationSdk::Rewarded().Load();
}

void AdsController::OnRewardAdEarnedEvent(const AdInfo&) {
    giveReward();
}

void AdsController::giveReward() {
    // With no reward pending, for instance on a second earned report for the same video, nothing
    // is paid.
    if (!onRewardedVideoAdCompleted) return;
    // Cleared before it runs, so the reward can never be paid twice, even if the callback fails.
    std::function<void()> reward = std::move(onRewardedVideoAdCompleted);
    // A moved-from std::function is in an unspecified state, so the member has to be emptied
    // explicitly.
    onRewardedVideoAdCompleted = nullptr;
    // Runs from the local copy, so a callback that sets a new pending reward does not have it
    // wiped afterwards.
    reward();
}

// There is no house fallback here, and the caller is not told when no video is ready. The pending
// callback then stays set and would be paid by a later video, which is why callers replace it
// before each call.
void AdsController::ShowRewardedVideo() {
    if (!Document()->enableAds) return;
    try {
        if (Reachability::IsReachable() && MediationSdk::Rewarded().IsLoaded())
            MediationSdk::Rewarded().Show();
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + "_Video Not Loaded");
    }
}

// ---- app open ----

void AdsController::RequestAppOpen() {
    // Setting this pointer is also what allows OnApplicationFocus to show the ad. The object
    // belongs to the SDK and is not freed here.
    appOpenAd = &MediationSdk::AppOpen();
    appOpenAd->onAdLoaded.Add(this, &AdsController::OnAppOpenAdLoadedEvent);
    appOpenAd->onAdLoadFailed.Add(this, &AdsController::OnAppOpenAdLoadFailedEvent);
    appOpenAd->onAdOpened.Add(this, &AdsController::OnAppOpenAdOpenedEvent);
    appOpenAd->onAdOpenFailed.Add(this, &AdsController::OnAppOpenAdOpenFailedEvent);
    appOpenAd->onAdClosed.Add(this, &AdsController::OnAppOpenAdClosedEvent);
    appOpenAd->Load();
}

void AdsController::OnAppOpenAdLoadedEvent(const AdInfo&) {
    SdkLog("OnAppOpenAdLoadedEvent event received");
    appOpenLoadFailures_.Reset();
}

void AdsController::OnAppOpenAdLoadFailedEvent(const AdInfo&, const AdError& error) {
    appOpenLoadFailures_.Write(
        SdkText("OnAppOpenAdLoadFailedEvent event received with error: " + error.ToString()));
}

void AdsController::OnAppOpenAdOpenedEvent(const AdInfo&) {
    SdkLog("OnAppOpenAdOpenedEvent event received");
    appOpenOpenFailures_.Reset();
}

// Load and open failures are counted apart, so a successful load does not restart the count of
// failed opens.
void AdsController::OnAppOpenAdOpenFailedEvent(const AdInfo&, const AdError& error) {
    appOpenOpenFailures_.Write(
        SdkText("OnAppOpenAdOpenFailedEvent event received with error: " + error.ToString()));
}

void AdsController::OnAppOpenAdClosedEvent(const AdInfo&) {
    SdkLog("OnAppOpenAdClosedEvent event received");
}

// ---- helpers ----

void AdsController::DestroyBannerView() {
    if (!bannerAdView) return;
    bannerAdView->Destroy();
    bannerAdView.reset();
}

// Removes this object from the events whether or not the matching request ever ran; with ads
// switched off, for example, the interstitial handlers were not added. The earned event is not
// among the five the loop clears and needs its own line.
void AdsController::UnhookAll() {
    MediationSdk::onSdkInitialized().RemoveAll(this);
    for (FullScreenAd* ad : {static_cast<FullScreenAd*>(&MediationSdk::Interstitial()),
                             static_cast<FullScreenAd*>(&MediationSdk::Rewarded()),
                             static_cast<FullScreenAd*>(&MediationSdk::AppOpen())}) {
        ad->onAdLoaded.RemoveAll(this);
        ad->onAdLoadFailed.RemoveAll(this);
        ad->onAdOpened.RemoveAll(this);
        ad->onAdOpenFailed.RemoveAll(this);
        ad->onAdClosed.RemoveAll(this);
    }
    MediationSdk::Rewarded().onAdRewardEarned.RemoveAll(this);
}

// Asked for at each use instead of being kept, so a caller works with what the loader holds at
// that moment; the shared pointer keeps that document alive while it is read.
std::shared_ptr<MainJSONData> AdsController::Document() const {
    return GameMetaLoader::Instance().GetGameMeta();
}

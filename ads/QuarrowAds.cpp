/*
 * Chooses the next promoted game for the house banner, interstitial or video and passes it to that
 * format's view. A show fetches the document afresh, checks that cross promotion is enabled, its
 * files are downloaded and games are listed, then takes a game through that format's own counter,
 * so the three rotations don't disturb one another. The video view reports back here, and a
 * finished or failed video leads on to the next. Fetching has to come before NextGame, which reads
 * the stored document unchecked.
 */
#include "ads/QuarrowAds.h"

#include "ads/AdsController.h"
#include "ads/InterstitialPacing.h"
#include "ads/QW_Banner.h"
#include "ads/QW_Interstitial.h"
#include "ads/QW_Video.h"
#include "engine/io/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "packages/mediation/BannerView.h"
#include "remoteconfig/GameMetaLoader.h"

QuarrowAds* QuarrowAds::Instance() {
    return instance.Get();
}

void QuarrowAds::Register(ClassBinder<QuarrowAds>& c) {
    c.Field("dontDestroyOnLoad", &QuarrowAds::dontDestroyOnLoad);
    c.Field("banner", &QuarrowAds::banner);
    c.Field("bannerAdCounter", &QuarrowAds::bannerAdCounter);
    c.Field("bannerType", &QuarrowAds::bannerType);
    c.Field("interstitial", &QuarrowAds::interstitial);
    c.Field("interstitialAdCounter", &QuarrowAds::interstitialAdCounter);
    c.Field("video", &QuarrowAds::video);
    c.Field("videoAdCounter", &QuarrowAds::videoAdCounter);
    c.Field("bannerTemplate", &QuarrowAds::bannerTemplate);
    c.Field("interstitialTemplate", &QuarrowAds::interstitialTemplate);
    c.Field("videoTemplate", &QuarrowAds::videoTemplate);
    c.Operation("ShowBanner", &QuarrowAds::ShowBanner);
    c.Operation("RefreshBanner", &QuarrowAds::RefreshBanner);
    c.Operation("HideBanner", &QuarrowAds::HideBanner);
    c.Operation("ShowInterstitialAd", &QuarrowAds::ShowInterstitialAd);
    c.Operation("HideInterstitialAd", &QuarrowAds::HideInterstitialAd);
    c.Operation("ShowVideoAd", &QuarrowAds::ShowVideoAd);
    c.Operation("RefreshVideoAd", &QuarrowAds::RefreshVideoAd);
    c.Operation("HideVideo", &QuarrowAds::HideVideo);
}

void QuarrowAds::Awake() {
    // A second presenter leaves the first one registered and isn't kept across scene loads, but it
    // still makes and wires its own views below.
    if (!instance.Get()) {
        instance = Handle<QuarrowAds>(this);
        if (dontDestroyOnLoad) DontDestroyOnLoad(gameObject());
    }
    // Views the scene does not name are made from their templates, under this object.
    if (!banner.Get() && bannerTemplate)
        banner = Handle<QW_Banner>(Instantiate(bannerTemplate, gameObject()));
    if (!interstitial.Get() && interstitialTemplate)
        interstitial = Handle<QW_Interstitial>(Instantiate(interstitialTemplate, gameObject()));
    if (!video.Get() && videoTemplate) video = Handle<QW_Video>(Instantiate(videoTemplate, gameObject()));
    // The close controls come down through this presenter, so its own state follows them.
    Handle<QuarrowAds> self(this);
    // Has to follow the template step, or a view just made from one would get no close handler.
    if (QW_Interstitial* view = interstitial.Get())
        if (Button* close = view->interstitialAd.closeButton.Get())
            interstitialCloseListener_ = close->AddListener([self] {
                if (QuarrowAds* q = self.Get()) q->HideInterstitialAd();
            });
    if (QW_Video* view = video.Get())
        if (Button* close = view->closeButton.Get())
            videoCloseListener_ = close->AddListener([self] {
                if (QuarrowAds* q = self.Get()) q->HideVideo();
            });
}

void QuarrowAds::OnDestroy() {
    // A view or button that is already gone gives null here and needs no unhooking.
    if (QW_Interstitial* view = interstitial.Get())
        if (Button* close = view->interstitialAd.closeButton.Get())
            close->RemoveListener(interstitialCloseListener_);
    if (QW_Video* view = video.Get())
        if (Button* close = view->closeButton.Get()) close->RemoveListener(videoCloseListener_);
}

void QuarrowAds::ShowBanner() {
    // Set before the checks below, so the callback is in place even when a house banner is already
    // up or nothing is on offer. It captures a handle because the controller may call it after
    // this presenter is destroyed.
    if (AdsController* network = AdsController::Instance()) {
        network->onBannerAdShowing = [self = Handle<QuarrowAds>(this)] {
            if (QuarrowAds* q = self.Get()) q->HideBanner();
        };
    }
    if (ishowingBanner) return;
    if (!FetchAndOnOffer()) return;
    ishowingBanner = true;
    std::shared_ptr<GameInfo> game = NextGame(bannerAdCounter);
    if (QW_Banner* view = banner.Get()) view->ShowBanner(bannerType, *game);
}

// Leaves out ShowBanner's check for a banner already up, so the one on screen can move on to
// another game.
void QuarrowAds::RefreshBanner() {
    if (!FetchAndOnOffer()) return;
    ishowingBanner = true;
    std::shared_ptr<GameInfo> game = NextGame(bannerAdCounter);
    if (QW_Banner* view = banner.Get()) view->ShowBanner(bannerType, *game);
}

void QuarrowAds::HideBanner() {
    ishowingBanner = false;
    if (QW_Banner* view = banner.Get()) view->HideBanner();
}

void QuarrowAds::ShowInterstitialAd() {
    if (!FetchAndOnOffer()) return;
    AdsController* network = AdsController::Instance();
    if (network && network->bannerAdView) {
        network->bannerAdView->Hide();
        network->isBannerShowing = false;
    }
    if (network)
        if (GameObject* screen = network->interstitialLoadingScreen.Get()) screen->SetActive(false);
    std::shared_ptr<GameInfo> game = NextGame(interstitialAdCounter);
    if (QW_Interstitial* view = interstitial.Get()) view->ShowInterstitial(*game);
    InterstitialPacing::Shown();
}

void QuarrowAds::HideInterstitialAd() {
    if (QW_Interstitial* view = interstitial.Get()) view->HideInterstitial();
    // Called once the view is down, so the callback finds the panel closed and the hold released.
    if (onInterstitialClosed) onInterstitialClosed();
}

void QuarrowAds::ShowVideoAd() {
    if (isShowingVideoAd) return;
    RefreshVideoAd();
}

void QuarrowAds::RefreshVideoAd() {
    if (!FetchForVideo()) return;
    Log::Debug("Have ads Details");
    // Checked apart from the fetch, so the log line above also appears for a document without
    // games.
    if (!adsDetails->games || adsDetails->games->empty()) return;
    std::shared_ptr<GameInfo> game = NextGame(videoAdCounter);
    isShowingVideoAd = true;  // before the view: a video that fails at once may stop it all
    if (QW_Video* view = video.Get()) view->ShowVideoAd(*game);
}

void QuarrowAds::HideVideo() {
    isShowingVideoAd = false;
    // The next start gets a full round of tries again.
    failedVideos_ = 0;
    if (QW_Video* view = video.Get()) view->HideVideoAd();
}

void QuarrowAds::VideoCompleted() {
    failedVideos_ = 0;
    RefreshVideoAd();
}

void QuarrowAds::VideoFailed() {
    const size_t games = adsDetails && adsDetails->games ? adsDetails->games->size() : 0;
    // Without this limit a list of unplayable videos would go round without end. With three games,
    // the first and second failures in a row each lead to the next game and the third stops. With
    // no document or an empty list the limit is 0, so the first failure stops at once.
    if (++failedVideos_ >= games) {
        Log::Warning("No house video could be played; the house video stops.");
        HideVideo();
        return;
    }
    RefreshVideoAd();
}

bool QuarrowAds::FetchAndOnOffer() {
    if (!FetchForVideo()) return false;
    return adsDetails->games && !adsDetails->games->empty();
}

bool QuarrowAds::FetchForVideo() {
    // Replaces the stored document on each call, so the list may have another length than at the
    // last show.
    adsDetails = GameMetaLoader::Instance().GetGameMeta();
    return adsDetails && adsDetails->enableCrossPromotion && adsDetails->isAllAdsDownloaded;
}

// Needs a fetched document with a list that isn't empty. With three games and a counter of 2, it
// returns the third game and leaves the counter at 0; a counter of 5 is first set to 0, returns
// the first game and ends at 1.
std::shared_ptr<GameInfo> QuarrowAds::NextGame(int32_t& counter) {
    const auto& games = *adsDetails->games;
    const auto count = static_cast<int32_t>(games.size());
    // A downloaded document may list fewer games than before: start that list over.
    if (counter < 0 || counter >= count) counter = 0;
    std::shared_ptr<GameInfo> game = games[static_cast<size_t>(counter)];
    ++counter;
    if (counter >= count) counter = 0;
    if (!game) game = std::make_shared<GameInfo>();  // a null entry in a document shows an empty ad
    return game;
}

void QuarrowAds::SetVideoShown(bool show) {
    QuarrowAds* presenter = Instance();
    if (!presenter) return;
    // Uses ShowVideoAd, not RefreshVideoAd, so a panel asking for a video while one is playing
    // doesn't skip to the next game.
    if (show)
        presenter->ShowVideoAd();
    else
        presenter->HideVideo();
}

#pragma once
// The house-ad presenter: decides whether the maker's own ads may show, picks the next promoted game
// for each format by rotating through the document's list, and hands it to the format's view. A
// house interstitial hides the network banner; the house banner hides when the network one shows.

#include <functional>
#include <memory>

#include "ads/BannerShowType.h"
#include "core/MainJSONData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Template.h"

class QW_Banner;
class QW_Interstitial;
class QW_Video;

class QuarrowAds : public Component {
public:
    bool dontDestroyOnLoad = true;             // the registered presenter survives scene loads
    std::shared_ptr<MainJSONData> adsDetails;  // the document as last fetched; refreshed before every show
    Handle<QW_Banner> banner;                  // the banner view, set in the scene
    int32_t bannerAdCounter = 0;               // index of the banner's next game
    BannerShowType bannerType = BannerShowType::Bottom;
    Handle<QW_Interstitial> interstitial;        // the interstitial view, set in the scene
    int32_t interstitialAdCounter = 0;           // index of the interstitial's next game
    Handle<QW_Video> video;                      // the video view, set in the scene
    int32_t videoAdCounter = 0;                  // index of the video's next game
    std::function<void()> onInterstitialClosed;  // run after every close of the house interstitial
    // Templates the views are made from when the scene names none (assets/templates/).
    TemplateRef<QW_Banner> bannerTemplate;
    TemplateRef<QW_Interstitial> interstitialTemplate;
    TemplateRef<QW_Video> videoTemplate;

    // The registered presenter, or null when there is none (or it was destroyed).
    static QuarrowAds* Instance();

    static void Register(ClassBinder<QuarrowAds>& c);

    void Awake() override;      // registers itself unless a live presenter is registered; wires the views
    void OnDestroy() override;  // unwires the views' close controls

    void ShowBanner();          // puts the house banner up if none is
    void RefreshBanner();       // the next game in the banner
    void HideBanner();          // takes the house banner down
    void ShowInterstitialAd();  // puts the house interstitial up
    void HideInterstitialAd();  // takes it down and runs onInterstitialClosed
    void ShowVideoAd();         // starts the house video if none is playing
    void RefreshVideoAd();      // the next game's video
    void HideVideo();           // stops the house video
    void VideoCompleted();      // the view's video played to its end: the next game's
    // The view's video could not be played: the next game's is tried; when every game's has failed
    // in a row, the house video stops.
    void VideoFailed();
    // The panel behaviours' call: starts (show) or stops the house video, when a presenter exists.
    static void SetVideoShown(bool show);

    bool isShowingBanner() const { return ishowingBanner; }
    bool isShowingVideo() const { return isShowingVideoAd; }

private:
    bool FetchAndOnOffer();  // fetches the document; true when house ads are on offer
    bool FetchForVideo();    // fetches the document; true when videos may show ("Have ads Details")
    // games[counter] (wrapping a counter left past a shortened list to 0), then advances it.
    std::shared_ptr<GameInfo> NextGame(int32_t& counter);

    bool ishowingBanner = false;
    bool isShowingVideoAd = false;
    int interstitialCloseListener_ = 0;  // run-time click handlers on the views' close buttons
    int videoCloseListener_ = 0;
    size_t failedVideos_ = 0;  // videos in a row that could not be played
    static inline Handle<QuarrowAds> instance;
};

/*
 * Fills and shows one of the two house banner layouts, then waits 20 seconds and asks QuarrowAds
 * for a refresh. The timer fires once, so another ShowBanner is needed to start the next wait.
 * Showing and hiding both stop the running timer first, which keeps a refresh from following a
 * hidden banner.
 */
#include "ads/QW_Banner.h"

#include "ads/CreativePicture.h"
#include "ads/QuarrowAds.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"

void QW_Banner::Register(ClassBinder<QW_Banner>& c) {
    c.Field("bannerTop", &QW_Banner::bannerTop);
    c.Field("bannerBottom", &QW_Banner::bannerBottom);
    c.Operation("HideBanner", &QW_Banner::HideBanner);
    c.Operation("OpenAd", &QW_Banner::OpenAd);
}

void QW_Banner::ShowBanner(BannerShowType bannerShowType, const GameInfo& gameInfo) {
    // Takes down both layouts, so a change from Top to Bottom does not leave two banners up.
    HideBanner();
    // With no picture file the icon already held stays in use.
    if (auto picture = LoadCreativePicture(gameInfo.localIconPath, 256, 256)) icon = picture;
    BannerComponents* layout = nullptr;
    if (bannerShowType == BannerShowType::Bottom) layout = &bannerBottom;
    if (bannerShowType == BannerShowType::Top) layout = &bannerTop;
    // A type that is neither Top nor Bottom shows no layout, but the refresh timer below still
    // starts.
    if (layout) {
        if (RawImage* image = layout->iconImage.Get()) image->texture = icon;
        if (Text* text = layout->gameDescriptionText.Get()) text->text = gameInfo.description.value_or("");
        if (Text* text = layout->gameNameText.Get()) text->text = gameInfo.gameName.value_or("");
        appUrl = gameInfo.gameUrl.value_or("");
        if (GameObject* root = layout->bannerAD.Get()) root->SetActive(true);
        shownGame = gameInfo.gameName.value_or("");
    }
    StopAllRoutines();
    StartRoutine(RefreshTimer());
}

void QW_Banner::HideBanner() {
    StopAllRoutines();
    if (GameObject* root = bannerBottom.bannerAD.Get()) root->SetActive(false);
    if (GameObject* root = bannerTop.bannerAD.Get()) root->SetActive(false);
    shownGame.clear();
}

void QW_Banner::OpenAd() {
    Application::OpenURL(appUrl);
}

Routine QW_Banner::RefreshTimer() {
    // A fixed period: the document's refreshTimeBanner is carried only.
    co_await WaitSeconds(20);
    if (QuarrowAds* presenter = QuarrowAds::Instance()) presenter->RefreshBanner();
}

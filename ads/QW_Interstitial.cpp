/*
 * Fills a full-screen ad panel from one game's record and keeps the game and its sound stopped
 * until the panel is taken down. A show begins by hiding, so it starts from a reset state, and
 * ends by starting the routine that fills the close bar and unlocks the close button. Timer links
 * the two: hiding zeroes it and the routine counts it up.
 */
#include "ads/QW_Interstitial.h"

#include "ads/CreativePicture.h"
#include "engine/media/AudioListener.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "engine/time/GameHold.h"

void QW_Interstitial::Register(ClassBinder<QW_Interstitial>& c) {
    c.Field("interstitialAd", &QW_Interstitial::interstitialAd);
    c.Operation("HideInterstitial", &QW_Interstitial::HideInterstitial);
    c.Operation("OpenAd", &QW_Interstitial::OpenAd);
}

void QW_Interstitial::ShowInterstitial(const GameInfo& gameInfo) {
    // Has to come first: it zeroes Timer, from which the close routine counts, and it undoes the
    // sound pause and the hold that are set further down.
    HideInterstitial();
    if (auto picture = LoadCreativePicture(gameInfo.localIconPath, 256, 256)) icon = picture;
    if (auto picture = LoadCreativePicture(gameInfo.localfeaturePath, 1920, 1080)) feature = picture;
    InterstitialComponents& ad = interstitialAd;
    if (Text* text = ad.gameNameText.Get()) text->text = gameInfo.gameName.value_or("");
    if (Text* text = ad.gameDescriptionText.Get()) text->text = gameInfo.description.value_or("");
    appUrl = gameInfo.gameUrl.value_or("");
    if (RawImage* image = ad.iconImage.Get()) image->texture = icon;
    if (RawImage* image = ad.featureImage.Get()) image->texture = feature;
    if (Button* close = ad.closeButton.Get()) close->interactable = false;
    if (GameObject* root = ad.Ad.Get()) root->SetActive(true);
    shownGame = gameInfo.gameName.value_or("");
    AudioListener::pause = true;
    GameHold::Hold(this);  // the game stands still behind the panel, its time scale untouched
    // One close timer at a time: a chain left running by an earlier show would add its own steps
    // and unlock the button early.
    StopAllRoutines();
    StartRoutine(CloseTimer());
}

void QW_Interstitial::HideInterstitial() {
    Timer = 0;
    if (Image* bar = interstitialAd.closeFillBar.Get()) bar->SetFillAmount(0);
    AudioListener::pause = false;
    GameHold::Release(this);
    if (GameObject* root = interstitialAd.Ad.Get()) root->SetActive(false);
    shownGame.clear();
}

void QW_Interstitial::OnDisable() {
    GameHold::Release(this);  // a view that goes away holds nothing
}

void QW_Interstitial::OnDestroy() {
    GameHold::Release(this);
}

void QW_Interstitial::OpenAd() {
    Application::OpenURL(appUrl);
}

// One step per routine: draw the bar, wait, add 0.2, then start the next step until 3 is reached.
// With Timer at 1.2 the bar stands at 0.4.
Routine QW_Interstitial::CloseTimer() {
    if (Image* bar = interstitialAd.closeFillBar.Get()) bar->SetFillAmount(Timer / 3);
    co_await WaitRealSeconds(0.2f);
    Timer = Timer + 0.2f;  // single precision: fifteen steps first reach 3
    if (Timer >= 3) {
        Timer = 3;
        if (Image* bar = interstitialAd.closeFillBar.Get()) bar->SetFillAmount(1);
        if (Button* close = interstitialAd.closeButton.Get()) close->interactable = true;
        co_return;
    }
    StartRoutine(CloseTimer());
}

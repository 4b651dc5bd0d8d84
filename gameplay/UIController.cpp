/*
 * Keeps the ride's clock and coin count, shows panels in answer to hub events, and carries out the
 * button actions. Completion pays the wallet first; a rewarded video can then pay the same sum
 * again, with levelPaid_, doublePaid_ and paidTotal_ linking the two steps. Buttons that leave the
 * level go through LoadSceneAsync, which shows the loading window and waits before loading. Next
 * and skip share GoToNextLevel, which stores the new level choice before the scene is loaded
 * again.
 */
#include "gameplay/UIController.h"

#include <cmath>
#include <cstdio>

#include "ads/AdsController.h"
#include "ads/InterstitialPlacement.h"
#include "core/GameManager.h"
#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/io/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/AudioManager.h"
#include "gameplay/CoinUpdate.h"
#include "gameplay/PlayerBehaviour.h"

namespace {
// A handle that yields nothing is skipped, so a scene may leave out a label.
void SetText(const Handle<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}
void SetActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}
void ClickSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonClickAudio();
}
}  // namespace

void UIController::Register(ClassBinder<UIController>& c) {
    c.Field("timeTxt", &UIController::timeTxt);
    c.Field("coinTxt", &UIController::coinTxt);
    c.Field("totalCoinCollectedTxt", &UIController::totalCoinCollectedTxt);
    c.Field("levelRewardTxt", &UIController::levelRewardTxt);
    c.Field("totalRewardTxt", &UIController::totalRewardTxt);
    c.Field("playerHealthCountTxt", &UIController::playerHealthCountTxt);
    c.Field("pausePanel", &UIController::pausePanel);
    c.Field("completePanel", &UIController::completePanel);
    c.Field("failPanel", &UIController::failPanel);
    c.Field("loadingWindow", &UIController::loadingWindow);
    c.Field("positionSavedDlg", &UIController::positionSavedDlg);
    c.Field("playerControls", &UIController::playerControls);
    c.Field("wallet", &UIController::wallet);
    c.Field("doubleRewardButton", &UIController::doubleRewardButton);
    c.Field("skipLevelButton", &UIController::skipLevelButton);
    c.Operation("OnClickPauseButton", &UIController::OnClickPauseButton);
    c.Operation("OnClickResumeButton", &UIController::OnClickResumeButton);
    c.Operation("OnClickRestartButton", &UIController::OnClickRestartButton);
    c.Operation("OnClickHomeButton", &UIController::OnClickHomeButton);
    c.Operation("OnClickNextButton", &UIController::OnClickNextButton);
    c.Operation("OnClickDoubleRewardButton", &UIController::OnClickDoubleRewardButton);
    c.Operation("OnClickSkipLevelButton", &UIController::OnClickSkipLevelButton);
    c.Operation("OnVideoAdComplete", &UIController::OnVideoAdComplete);
    c.Operation("DiablePlayerControls", &UIController::DiablePlayerControls);
}

void UIController::Start() {
    GameManager& hub = GameManager::Instance();
    hub.onCoinCollect.Add(this, &UIController::OnCoinCollected);
    hub.onCheckPointCollected.Add(this, &UIController::OnCheckPointCollected);
    hub.onLevelComplete.Add(this, &UIController::OnLevelComplete);
    hub.onGameOver.Add(this, &UIController::OnGameOver);
    hub.onPlayerGetDamage.Add(this, &UIController::OnPlayerGetDamage);
    // The rider's health carries over between levels, so a level after a hit starts below the scene's text.
    ShowPlayerHealth();
}

void UIController::OnDisable() {
    GameManager& hub = GameManager::Instance();
    hub.onCoinCollect.Remove(this, &UIController::OnCoinCollected);
    hub.onCheckPointCollected.Remove(this, &UIController::OnCheckPointCollected);
    hub.onLevelComplete.Remove(this, &UIController::OnLevelComplete);
    hub.onGameOver.Remove(this, &UIController::OnGameOver);
    hub.onPlayerGetDamage.Remove(this, &UIController::OnPlayerGetDamage);
}

std::string UIController::FormatTime(float seconds) {
    // Fractions are dropped and minutes do not roll over into hours: 125.7 gives "02 : 05" and
    // 3600 gives "60 : 00".
    const long m = static_cast<long>(std::floor(seconds / 60));
    const long s = static_cast<long>(std::floor(std::fmod(seconds, 60.0f)));
    char text[48];
    std::snprintf(text, sizeof text, "%02ld : %02ld", m, s);
    return text;
}

void UIController::Update() {
    if (!clockStopped_) timeCounter += Time::deltaTime();
    SetText(timeTxt, FormatTime(timeCounter));
}

void UIController::OnCoinCollected() {
    ++coins;
    SetText(coinTxt, std::to_string(coins));
}

// This may run before the rider's own handler has lowered the health. That handler calls
// ShowPlayerHealth again, so the label ends on the new value.
void UIController::OnPlayerGetDamage() {
    ShowPlayerHealth();
}

void UIController::ShowPlayerHealth() {
    SetText(playerHealthCountTxt, std::to_string(PlayerBehaviour::playerHealth));
}

void UIController::OnCheckPointCollected() {
    SetActive(positionSavedDlg, true);
}

void UIController::OnLevelComplete() {
    const int32_t reward = GameManager::Instance().currentLevelReward;
    SetActive(playerControls, false);
    SetText(totalCoinCollectedTxt, std::to_string(coins));
    SetText(levelRewardTxt, std::to_string(reward));
    SetText(totalRewardTxt, std::to_string(reward + coins));
    SetActive(completePanel, true);
    // The total the panel shows reaches the wallet, once for this level however often it shows.
    if (!levelPaid_) {
        // The sum is kept because the doubling must later pay exactly what was paid here, even if
        // coins has changed since.
        levelPaid_ = true;
        paidTotal_ = reward + coins;
        if (CoinUpdate* w = wallet.Get()) w->GiveCoins(paidTotal_);
    }
    ShowInterstitialAd(AdPlacement::canShowAdOnCompleteScreen);
}

void UIController::OnGameOver() {
    // Coins from a failed ride are not paid here; the wallet is credited only through
    // OnLevelComplete and the doubling that depends on it.
    SetActive(failPanel, true);
    ShowInterstitialAd(AdPlacement::canShowAdOnFailScreen);
}

void UIController::DiablePlayerControls() {
    SetActive(playerControls, false);
}

void UIController::StopClock() {
    // No method here starts the clock again, so the label holds the finishing time through the
    // delay before the complete panel.
    clockStopped_ = true;
}

void UIController::OnClickPauseButton() {
    ShowInterstitialAd(AdPlacement::canShowAdOnPauseScreen);
    ClickSound();
    SetActive(pausePanel, true);
    // The time scale is global, not tied to the panel, so each way out of a pause has to set it
    // back to 1.
    Time::SetTimeScale(0);
}

void UIController::OnClickResumeButton() {
    ClickSound();
    SetActive(pausePanel, false);
    Time::SetTimeScale(1);
}

void UIController::OnClickRestartButton() {
    ShowInterstitialAd(AdPlacement::canShowAdOnRestartButton);
    ClickSound();
    // Restored before the routine starts, so its delay and the reloaded scene do not inherit a
    // pause's zero scale.
    Time::SetTimeScale(1);
    StartRoutine(LoadSceneAsync(SceneManager::GetActiveSceneName(), 1));
}

void UIController::OnClickHomeButton() {
    ShowInterstitialAd(AdPlacement::canShowAdOnHomeButton);
    ClickSound();
    Time::SetTimeScale(1);
    StartRoutine(LoadSceneAsync("MainMenu", 1));
}

void UIController::OnClickNextButton() {
    GoToNextLevel(false);
}

void UIController::GoToNextLevel(bool unlockIt) {
    SaveData& save = *SaveData::Instance;
    const int32_t n = static_cast<int32_t>(save.LevelDatas.size());
    const int32_t s = save.LastSelectedLevel;
    Log::Debug("Unlock New Level ");
    // With 10 levels, index 4 leads to 5, while the last, 9, has no successor and gets a random
    // index instead.
    save.LastSelectedLevel = s + 1 < n ? s + 1 : Random::Range(0, 7);
    const int32_t next = save.LastSelectedLevel;
    // The random range does not depend on the list's size, so the index is checked before use.
    // Only the skip path unlocks; the plain next button passes false.
    if (unlockIt && next >= 0 && next < n) save.LevelDatas[next].isUnlocked = true;
    QWDataBase::SaveProgress();
    ClickSound();
    // The active scene is loaded again rather than another one; what changes is LastSelectedLevel,
    // which was saved above.
    StartRoutine(LoadSceneAsync(SceneManager::GetActiveSceneName(), 3));
    ShowInterstitialAd(AdPlacement::canShowAdOnNextLevelButton);
}

void UIController::OnClickDoubleRewardButton() {
    if (doublePaid_) return;
    ClickSound();
    // The video can outlast this HUD, so the callback holds a handle and does nothing once the HUD
    // is gone.
    ShowRewardedVideo([hud = Handle<UIController>(this)] {
        if (UIController* self = hud.Get()) self->OnVideoAdComplete();
    });
}

void UIController::OnClickSkipLevelButton() {
    if (skipGranted_) return;
    ClickSound();
    ShowRewardedVideo([hud = Handle<UIController>(this)] {
        UIController* self = hud.Get();
        // The flag is set only when the reward arrives, so a second click can pass the first test.
        // Testing it here as well keeps one skip from advancing two levels.
        if (!self || self->skipGranted_) return;
        self->skipGranted_ = true;
        if (Button* b = self->skipLevelButton.Get()) b->interactable = false;
        self->GoToNextLevel(true);
    });
}

void UIController::OnVideoAdComplete() {
    SetText(totalRewardTxt, std::to_string((GameManager::Instance().currentLevelReward + coins) * 2));
    // The doubling pays the difference to the doubled total, once, and only for a level that paid.
    if (!levelPaid_ || doublePaid_) return;
    // With a reward of 50 and 12 coins, completion has paid 62; paying 62 more brings the wallet's
    // gain to the 124 on the label. The flag is set first, so a repeated call pays nothing.
    doublePaid_ = true;
    if (Button* b = doubleRewardButton.Get()) b->interactable = false;
    if (CoinUpdate* w = wallet.Get()) w->GiveCoins(paidTotal_);
}

// The name is taken by value because the coroutine is suspended while it waits, and a reference to
// the caller's temporary string would be dead by the time it resumes.
Routine UIController::LoadSceneAsync(std::string sceneName, float delayTime) {
    // Shown before the wait, so the player sees the loading window for the whole delay.
    SetActive(loadingWindow, true);
    co_await WaitSeconds(delayTime);
    SceneManager::LoadSceneAsync(sceneName);
}

// The HUD's two ways into the ads, kept here so the rest of the HUD does not know the ad code.
void UIController::ShowInterstitialAd(AdPlacement placement) {
    InterstitialPlacement::ShowInterstitialAd(placement);
}

void UIController::ShowRewardedVideo(std::function<void()> onReward) {
    AdsController* ads = AdsController::Instance();
    if (!ads) return;
    ads->onRewardedVideoAdCompleted = nullptr;
    // There is a single callback slot, so the latest request replaces an earlier one. It is filled
    // before the video is requested, so the reward finds it in place.
    ads->onRewardedVideoAdCompleted = std::move(onReward);
    ads->ShowRewardedVideo();
}

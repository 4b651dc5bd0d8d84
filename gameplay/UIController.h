#pragma once
// The gameplay HUD: elapsed time, coins, health and the checkpoint note; the pause, complete and
// fail panels and the loading window; and the buttons that lead out of a level. It learns what
// happens in the level only through the hub's events.

#include <cstdint>
#include <functional>
#include <string>

#include "core/MainJSONData.h"
#include "core/Singleton.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"

class Button;
class CoinUpdate;
class Text;

class UIController : public Singleton<UIController> {
public:
    Handle<Text> timeTxt;                // elapsed time, "mm : ss"
    Handle<Text> coinTxt;                // coins collected in this level
    Handle<Text> totalCoinCollectedTxt;  // complete panel: coins collected
    Handle<Text> levelRewardTxt;         // complete panel: the level's reward
    Handle<Text> totalRewardTxt;         // complete panel: reward + coins
    Handle<Text> playerHealthCountTxt;   // the rider's health, written from the rider at start
    Handle<GameObject> pausePanel;
    Handle<GameObject> completePanel;
    Handle<GameObject> failPanel;
    Handle<GameObject> loadingWindow;     // shown while a scene change is pending
    Handle<GameObject> positionSavedDlg;  // the checkpoint note
    Handle<GameObject> playerControls;    // the on-screen steering controls
    Handle<CoinUpdate> wallet;            // pays the shown totals into the balance (optional)
    Handle<Button> doubleRewardButton;    // made non-interactable once the doubling is paid (optional)
    Handle<Button> skipLevelButton;       // made non-interactable once the skip is granted (optional)
    float timeCounter = 0;                // game time of the ride so far; stands still from the finish
    int32_t coins = 0;                    // coins collected since the scene started

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void OnClickPauseButton();
    void OnClickResumeButton();
    void OnClickRestartButton();
    void OnClickHomeButton();
    void OnClickNextButton();
    void OnClickDoubleRewardButton();
    void OnClickSkipLevelButton();
    void OnVideoAdComplete();
    void DiablePlayerControls();
    void StopClock();  // the ride is over: the time text keeps the time it shows

    // Writes the rider's current health into the health text (the rider calls it after its
    // decrease, so the text never lags one hit behind).
    void ShowPlayerHealth();

    // "mm : ss" for a number of seconds, minutes not wrapped (100 : 00 after 6000 s).
    static std::string FormatTime(float seconds);

    static void Register(ClassBinder<UIController>& c);

private:
    void OnCoinCollected();
    void OnPlayerGetDamage();
    void OnCheckPointCollected();
    void OnLevelComplete();
    void OnGameOver();

    void ShowInterstitialAd(AdPlacement placement);
    void ShowRewardedVideo(std::function<void()> onReward);
    // Next's steps; a paid skip also unlocks the level it goes to, which nothing else would.
    void GoToNextLevel(bool unlockIt);
    Routine LoadSceneAsync(std::string sceneName, float delayTime);

    // What this showing of the level has paid, so nothing is paid twice.
    bool clockStopped_ = false;
    bool levelPaid_ = false;
    int32_t paidTotal_ = 0;  // the total the complete panel showed and paid
    bool doublePaid_ = false;
    bool skipGranted_ = false;
};

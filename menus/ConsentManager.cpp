/*
 * Holds the first scene until consent is recorded, then moves on. Awake reads the stored value and
 * may accept by itself; a button can accept later. Both ways go through BeginLoad, which lets one
 * load through and, if the component is not yet active, leaves the start of the routine to
 * OnEnable.
 */
#include "menus/ConsentManager.h"

#include <climits>

#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "menus/PanelSwitch.h"

namespace {
constexpr const char* kConsentKey = "Consent";
constexpr int kNotAnInteger = INT_MIN;  // a stored text reads as "some other value"
}  // namespace

void ConsentManager::Register(ClassBinder<ConsentManager>& c) {
    c.Field("autoLoadNextScene", &ConsentManager::autoLoadNextScene);
    c.Field("NextScene", &ConsentManager::NextScene);
    c.Field("ConsentPanel", &ConsentManager::ConsentPanel);
    c.Field("loadingScreen", &ConsentManager::loadingScreen);
    c.Field("PrivacyUrl", &ConsentManager::PrivacyUrl);
    c.Field("delayTime", &ConsentManager::delayTime);
    c.Operation("AcceptPrivacyBtn", &ConsentManager::AcceptPrivacyBtn);
    c.Operation("OpenPolicyBtn", &ConsentManager::OpenPolicyBtn);
}

void ConsentManager::Awake() {
    Application::SetScreenSleep(SleepTimeout::NeverSleep);
    Log::SetEnabled(false);

    if (!Prefs::HasKey(kConsentKey)) {
        Prefs::SetInt(kConsentKey, 0);
        PanelSwitch::SetActive(ConsentPanel, true);
    } else {
        switch (Prefs::GetInt(kConsentKey, kNotAnInteger)) {
            case 0:
                PanelSwitch::SetActive(ConsentPanel, true);
                break;
            case 1:
                AcceptPrivacyBtn();
                break;
            default:
                break;  // a value this game never writes: wait for the scene to offer acceptance
        }
    }

    // On a first run this hides the panel again within the same Awake, and the stored 0 becomes 1.
    if (autoLoadNextScene) AcceptPrivacyBtn();
}

void ConsentManager::OnEnable() {
    if (!loadPending_) return;
    // Cleared first, so a later enabling does not start the routine again.
    loadPending_ = false;
    StartRoutine(LoadScene());
}

void ConsentManager::OnDisable() {
    // Without this reset BeginLoad would refuse each acceptance that follows a deactivation.
    loadUnderway_ = false;
    loadPending_ = false;
}

void ConsentManager::AcceptPrivacyBtn() {
    Prefs::SetInt(kConsentKey, 1);
    // The wait in LoadScene counts game time, so a time scale left at 0 would hold it for good.
    Time::timeScale = 1;
    PanelSwitch::SetActive(ConsentPanel, false);
    BeginLoad();
}

void ConsentManager::OpenPolicyBtn() {
    Application::OpenURL(PrivacyUrl);
}

// With autoLoadNextScene on and consent already given, creation accepts twice; the next scene is
// loaded once.
void ConsentManager::BeginLoad() {
    if (loadUnderway_) return;
    // Set before the active check, so a second acceptance during Awake already finds the load
    // claimed.
    loadUnderway_ = true;
    if (isActiveAndEnabled())
        StartRoutine(LoadScene());
    else
        loadPending_ = true;  // still in Awake: OnEnable follows at once
}

Routine ConsentManager::LoadScene() {
    PanelSwitch::SetActive(loadingScreen, true);
    co_await WaitSeconds(delayTime);
    SceneManager::LoadSceneAsync(NextScene);
}

/*
 * Plays the menus by looking at the scene once per frame and making at most one tap. Step deals
 * with ads first, then resets the per-scene state if a load has happened, then hands over to the
 * consent or menu logic. Objects are found by path through the shared cache, and what to press is
 * decided from which screen is active. Waits run on unscaled time, so they pass even when game
 * time is slowed or stopped.
 */
#include "app/MenuPilot.h"

#include <cstdio>
#include <ostream>

#include "ads/QW_Interstitial.h"
#include "ads/QW_Video.h"
#include "ads/QuarrowAds.h"
#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "packages/mediation/SimulatedNetwork.h"

namespace {

constexpr double kThinkSeconds = 0.6;  // real time between two taps
constexpr double kAdSeconds = 1.5;     // real time an ad stays up before its close button is tapped
constexpr int kLevelButtons = 8;       // Level01 .. Level08

// The close button of the house interstitial or video on screen, or null when neither is up.
Button* HouseAdClose(const char** kind) {
    QuarrowAds* house = QuarrowAds::Instance();
    if (!house) return nullptr;
    if (QW_Interstitial* view = house->interstitial.Get())
        if (GameObject* ad = view->interstitialAd.Ad.Get(); ad && ad->activeInHierarchy()) {
            *kind = "house interstitial";
            return view->interstitialAd.closeButton.Get();
        }
    if (QW_Video* view = house->video.Get())
        if (GameObject* ad = view->video.Ad.Get(); ad && ad->activeInHierarchy()) {
            *kind = "house video";
            return view->closeButton.Get();
        }
    return nullptr;
}

// Turns a zero-based index into a button path: 0 gives "levelSelectionPanel/Level01" and 7 gives
// "levelSelectionPanel/Level08".
std::string LevelButton(int i) {
    char name[48];
    std::snprintf(name, sizeof name, "levelSelectionPanel/Level%02d", (i + 1) % 100);
    return name;
}

}  // namespace

// Holds a reference to the stream, which must outlive the pilot.
MenuPilot::MenuPilot(std::ostream& out) : out_(out) {}

// The callback captures this, so the pilot must stay alive and in place for as long as the engine
// runs frames.
void MenuPilot::Attach() {
    Engine::AddInputPhase([this] { Step(); });
}

void MenuPilot::Step() {
    if (CloseAd()) return;
    const std::string scene = SceneManager::GetActiveSceneName();
    // Compares load counts, not names, so loading the same scene again also resets the state. The
    // starting value of load_ makes the first pass count as a load. rides_ is left alone because
    // it has to carry over from one menu visit to the next.
    if (SceneManager::LoadCount() != load_) {
        load_ = SceneManager::LoadCount();
        loadingSaid_ = horseChosen_ = levelChosen_ = false;
        horsePresses_ = 0;
        nextTap_ = Time::unscaledTime + kThinkSeconds;
        if (scene == "Consent" || scene == "MainMenu") Say("scene " + scene);
    }
    if (scene == "Consent") Consent();
    if (scene == "MainMenu") Menu();
}

// True means an ad holds the screen and the menus must wait, including on the frame in which it
// closes.
bool MenuPilot::CloseAd() {
    const char* kind = "";
    Button* houseClose = HouseAdClose(&kind);
    if (!SimulatedNetwork::IsShowing() && !houseClose) {
        adSince_ = -1;
        return false;
    }
    if (adSince_ < 0) {
        adSince_ = Time::unscaledTime;
        const auto state = SimulatedNetwork::State(AdFormat::Interstitial);
        if (houseClose)
            Say(std::string("a ") + kind + " opened");
        else
            Say(std::string("an ad opened") + (state.showing ? " (" + state.placement + ")" : ""));
    }
    // An ad first seen at 10.0 s gets its first close attempt at 11.5 s.
    if (Time::unscaledTime < adSince_ + kAdSeconds) return true;
    // The house interstitial's close button unlocks on its own timer; a player taps it then.
    const bool closed =
        houseClose ? houseClose->interactable && houseClose->Press() : SimulatedNetwork::CloseShowing();
    // On a failed close adSince_ keeps its value, so the next frame tries again without a new
    // wait.
    if (closed) {
        Say("ad closed");
        adSince_ = -1;
        nextTap_ = Time::unscaledTime + kThinkSeconds;
    }
    return true;
}

void MenuPilot::Consent() {
    if (paths_.ActiveAt("ConsentPanel/AcceptButton")) {
        if (Ready() && Press("ConsentPanel/AcceptButton")) Say("consent panel: accepted");
        return;
    }
    if (paths_.ActiveAt("Canvas/loadingScreen") && !loadingSaid_) {
        loadingSaid_ = true;
        Say("consent given; loading the main menu");
    }
}

// Tests the screens in a fixed order and acts on the first active one, so a screen tested earlier
// wins if two are up. Each branch that acts returns, leaving the next tap to a later frame.
void MenuPilot::Menu() {
    if (paths_.ActiveAt("Canvas/LoadingScreens")) {
        if (!loadingSaid_) {
            loadingSaid_ = true;
            Say("loading screen up: GamePlay in 5 s");
        }
        return;
    }
    if (!Ready()) return;

    if (paths_.ActiveAt("levelSelectionPanel/PlayButton")) {
        // Takes two taps: the level button first, then Play once Ready allows it again.
        if (!levelChosen_) {
            // The furthest open level: finishing a level opens the next one.
            int open = 0;
            // With levels 1 to 3 unlocked and lock markers showing on the rest, open ends at 2,
            // which is Level03. If none qualifies it stays 0, the first level.
            for (int i = 0; i < kLevelButtons; ++i)
                if (paths_.ActiveAt(LevelButton(i)) && !paths_.ActiveAt(LevelButton(i) + "/lockMarker"))
                    open = i;
            if (Press(LevelButton(open)))
                Say("level selection (coins " + paths_.TextAt("levelSelectionPanel/Cointxt") + "): level " +
                    paths_.TextAt(LevelButton(open) + "/numberTxt") + " selected");
            levelChosen_ = true;
        } else if (Press("levelSelectionPanel/PlayButton")) {
            ++rides_;
            Say("level selection: Play");
        }
        return;
    }
    if (paths_.ActiveAt("modeSelectionPanel/PlayButton")) {
        if (Press("modeSelectionPanel/PlayButton")) Say("mode selection: Play");
        return;
    }
    if (paths_.ActiveAt("horseSelection/PlayButton")) {
        if (!horseChosen_) {
            horseChosen_ = true;
            // Successive rides give 0, 1, 2 and then 0 presses of Next.
            horsePresses_ = rides_ % 3;  // a different horse for each ride
        }
        if (horsePresses_ > 0) {
            --horsePresses_;
            if (Press("horseSelection/NextContainer/NextButton"))
                Say("horse selection: Next (" + paths_.TextAt("horseSelection/PlayerName") + ")");
            return;
        }
        // Read before the press, as pressing Play may change the screen.
        const std::string horse = paths_.TextAt("horseSelection/PlayerName");
        if (Press("horseSelection/PlayButton")) Say("horse selection: " + horse);
        return;
    }
    if (paths_.ActiveAt("menuPanel/PlayButton")) {
        if (Press("menuPanel/PlayButton")) Say("main menu: Play");
    }
}

bool MenuPilot::Ready() {
    return Time::unscaledTime >= nextTap_;
}

// The next tap is put off before the button is tried, so a failure also waits 0.6 s instead of
// being reported every frame.
bool MenuPilot::Press(const std::string& path) {
    nextTap_ = Time::unscaledTime + kThinkSeconds;
    GameObject* o = paths_.TryFind(path);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    if (b && b->Press()) return true;
    Say("button " + path + " could not be pressed");
    return false;
}

// Stamps lines with game time, unlike the waits: 12.5 s prints as "[  12.50] ". Each line is
// flushed at once.
void MenuPilot::Say(const std::string& line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%7.2f] ", Time::time);
    out_ << stamp << line << std::endl;
}

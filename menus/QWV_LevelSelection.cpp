/*
 * Keeps the scene's list of levels, the saved level entries and the buttons' markers in step,
 * matched by index. Enabling the panel runs the chain: coins, then entries and selection, then
 * markers. That order matters, since LoadDetails indexes the saved entries without a check and
 * relies on InitializeLevels having grown them. A click then moves the selection in the save
 * record, and OnClickPlay starts the delayed load of the gameplay scene.
 */
#include "menus/QWV_LevelSelection.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ads/InterstitialPlacement.h"
#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/io/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "menus/PanelSwitch.h"

using json = nlohmann::ordered_json;

// A level entry in a scene file: {"IsLevelUnlock": false, "LevelButton": "@Level01"}.
template <>
struct FieldCodec<QWV_LevelSelection::LevelAttributes> {
    // Keys may come in any order and a missing one keeps its default, but an unknown key is
    // reported, so a misspelling in a scene file does not pass unnoticed.
    static void Read(QWV_LevelSelection::LevelAttributes& out, const json& v, LoadContext& ctx) {
        if (!v.is_object()) ctx.Fail("a level entry must be an object");
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() == "IsLevelUnlock")
                FieldCodec<bool>::Read(out.IsLevelUnlock, it.value(), ctx);
            else if (it.key() == "LevelButton")
                FieldCodec<Handle<Button>>::Read(out.LevelButton, it.value(), ctx);
            else
                ctx.Fail("a level entry has no key '" + it.key() + "'");
        }
    }
};

namespace {
constexpr size_t kNumberLabel = 0;
constexpr size_t kLockMarker = 1;
constexpr size_t kSelectionMarker = 2;
constexpr float kLoadDelay = 5;           // seconds of game time between Play and the load
constexpr int kHighestPlayableLevel = 7;  // past it, Play picks one of the first seven levels

// Gives null when the button is unset or has too few children, so a level button without a marker
// or label is skipped by the callers.
GameObject* ChildOf(const QWV_LevelSelection::LevelAttributes& level, size_t position) {
    Button* button = level.LevelButton.Get();
    if (!button) return nullptr;
    const auto& children = button->gameObject()->children();
    return position < children.size() ? children[position] : nullptr;
}

void SetChildActive(const QWV_LevelSelection::LevelAttributes& level, size_t position, bool active) {
    if (GameObject* child = ChildOf(level, position)) child->SetActive(active);
}

// The number format "00": at least two digits, zero-padded.
std::string TwoDigits(int number) {
    // Room for any 32-bit int: at most 11 characters and the terminator. 7 gives "07", 100 gives
    // "100".
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}
}  // namespace

void QWV_LevelSelection::Register(ClassBinder<QWV_LevelSelection>& c) {
    c.Field("Levels", &QWV_LevelSelection::Levels);
    c.Field("Cointxt", &QWV_LevelSelection::Cointxt);
    c.Field("LoadingScreens", &QWV_LevelSelection::LoadingScreens);
    c.Field("modeSelectionPanel", &QWV_LevelSelection::modeSelectionPanel);
    c.Field("levelSelectionPanel", &QWV_LevelSelection::levelSelectionPanel);
    c.Field("loadingPanel", &QWV_LevelSelection::loadingPanel);
    c.Operation("OnClickLevelButton", &QWV_LevelSelection::OnClickLevelButton);
    c.Operation("AssignNumber", &QWV_LevelSelection::AssignNumber);
    c.Operation("OnClickPlayButton", &QWV_LevelSelection::OnClickPlayButton);
    c.Operation("OnClickPlay", &QWV_LevelSelection::OnClickPlay);
    c.Operation("OnClickBackButton", &QWV_LevelSelection::OnClickBackButton);
}

void QWV_LevelSelection::OnEnable() {
    InitializeController();
}

void QWV_LevelSelection::InitializeController() {
    // The steps below use the save record without checking it, so this guard covers them all.
    if (!SaveData::Instance) return;
    UpdateCoin();
    InitializeLevels();
    LoadDetails();
}

void QWV_LevelSelection::UpdateCoin() {
    if (Text* coins = Cointxt.Get()) coins->text = std::to_string(SaveData::Instance->Coins);
}

void QWV_LevelSelection::InitializeLevels() {
    auto& entries = SaveData::Instance->LevelDatas;
    size_t m = Levels.size();
    // A fresh record opens the first level only. An existing one is extended with locked entries
    // and never shortened, so progress survives when the list of levels grows or shrinks.
    if (entries.empty()) {
        for (size_t i = 0; i < m; ++i) entries.emplace_back(i == 0, 0);
    } else {
        while (entries.size() < m) entries.emplace_back(false, 0);
    }
    // Needs the entries at full length, and comes before the save so that the corrected selection
    // is what gets stored.
    ClampSelectedLevel();
    QWDataBase::SaveProgress();
}

// The save's hash catches accidents, not edits: a hand-made LastSelectedLevel that is negative, past
// the list or locked would load a level that is not there or play one out of order. The nearest
// unlocked level below it is taken, else the first unlocked one, else the first level.
void QWV_LevelSelection::ClampSelectedLevel() {
    SaveData& save = *SaveData::Instance;
    // Only an index present in both lists counts, as the record may hold more entries than the
    // scene has levels.
    const int32_t m = static_cast<int32_t>(std::min(Levels.size(), save.LevelDatas.size()));
    auto unlocked = [&](int32_t i) { return i >= 0 && i < m && save.LevelDatas[i].isUnlocked; };
    int32_t& selected = save.LastSelectedLevel;
    if (unlocked(selected)) return;
    // With 5 levels, 0 to 2 unlocked and 9 selected, the search starts at 4 and settles on 2. A
    // negative selection skips this loop.
    for (int32_t i = std::min(selected, m - 1); i >= 0; --i)
        if (unlocked(i)) {
            selected = i;
            return;
        }
    // Reached when nothing at or below the selection is unlocked, which includes a negative one.
    for (int32_t i = 0; i < m; ++i)
        if (unlocked(i)) {
            selected = i;
            return;
        }
    // No level is unlocked, or the list is empty.
    selected = 0;
}

void QWV_LevelSelection::LoadDetails() {
    const SaveData& save = *SaveData::Instance;
    for (size_t i = 0; i < Levels.size(); ++i) {
        bool unlocked = save.LevelDatas[i].isUnlocked;
        SetChildActive(Levels[i], kLockMarker, !unlocked);
        SetChildActive(Levels[i], kSelectionMarker, false);
        Levels[i].IsLevelUnlock = unlocked;
        if (GameObject* label = ChildOf(Levels[i], kNumberLabel))
            if (Text* text = label->GetComponent<Text>()) text->text = TwoDigits(static_cast<int>(i) + 1);
        // The unlocked test matters when the clamp fell back to 0 with nothing unlocked: a locked
        // level then gets no selection marker.
        if (unlocked && static_cast<int>(i) == save.LastSelectedLevel) {
            SetChildActive(Levels[i], kLockMarker, false);
            SetChildActive(Levels[i], kSelectionMarker, true);
        }
    }
}

void QWV_LevelSelection::OnClickLevelButton(int num) {
    Log::Debug(std::to_string(num));
    // A number from a scene wiring that names no level selects nothing, like a locked one.
    if (num < 0 || num >= static_cast<int>(Levels.size())) return;
    // Reads the copy LoadDetails made, not the save record, so an unlock made since then takes
    // effect at the next showing.
    if (!Levels[num].IsLevelUnlock) return;
    Log::Debug("Unlocked");
    // Every button is redrawn, so the previous selection loses its marker without having to be
    // remembered.
    for (size_t i = 0; i < Levels.size(); ++i) {
        if (static_cast<int>(i) == num) {
            Log::Debug("Last Selected LEvel " + std::to_string(i));
            // Changes the record in memory only; nothing is saved here.
            if (SaveData::Instance) SaveData::Instance->LastSelectedLevel = static_cast<int32_t>(i);
            SetChildActive(Levels[i], kLockMarker, false);
            SetChildActive(Levels[i], kSelectionMarker, true);
        } else {
            SetChildActive(Levels[i], kLockMarker, !Levels[i].IsLevelUnlock);
            SetChildActive(Levels[i], kSelectionMarker, false);
        }
    }
}

void QWV_LevelSelection::AssignNumber() {
    // The listener holds a handle instead of a bare pointer, so a click after this component is
    // gone does nothing.
    Handle<QWV_LevelSelection> self(this);
    const auto& children = gameObject()->children();
    for (size_t k = 0; k < children.size(); ++k) {
        Button* button = children[k]->GetComponent<Button>();
        if (!button) continue;  // only buttons select levels
        // The position counts children that are not buttons too: with a button, a text and a
        // button, the buttons select levels 0 and 2.
        int num = static_cast<int>(k);
        button->AddListener([self, num] {
            if (auto* s = self.Get()) s->OnClickLevelButton(num);
        });
    }
}

// Does not start the load itself; that is OnClickPlay, a separate operation for the scene to wire.
void QWV_LevelSelection::OnClickPlayButton() {
    PanelSwitch::SetActive(loadingPanel, true);
    ShowInterstitialAd(AdPlacement::canShowAdOnLevelSelectionPlayButton);
}

void QWV_LevelSelection::OnClickPlay() {
    // Index 7, labelled "08", still plays as selected; 8 and above are replaced. The pick
    // overwrites the selection in the save record, not just a local value.
    if (SaveData::Instance && SaveData::Instance->LastSelectedLevel > kHighestPlayableLevel)
        SaveData::Instance->LastSelectedLevel = Random::Range(0, kHighestPlayableLevel);
    PanelSwitch::SetActive(LoadingScreens, true);
    StartRoutine(LoadScene());
}

void QWV_LevelSelection::OnClickBackButton() {
    ShowInterstitialAd(AdPlacement::canShowAdOnLevelSelectionBackButton);
    PanelSwitch::SetActive(levelSelectionPanel, false);
    PanelSwitch::SetActive(modeSelectionPanel, true);
}

Routine QWV_LevelSelection::LoadScene() {
    // Counts game time, so the wait stretches or stops with the time scale.
    co_await WaitSeconds(kLoadDelay);
    SceneManager::LoadScene("GamePlay");
}

void QWV_LevelSelection::ShowInterstitialAd(AdPlacement placement) {
    InterstitialPlacement::ShowInterstitialAd(placement);
}

/*
 * Drives the horse selection screen around one shared index, currentPlayer. Enabling the screen
 * draws the current horse and wires the arrows. An arrow press then moves the index, clamps it and
 * redraws. The bars are not part of that redraw: each frame they close part of the gap to the
 * current horse's stats, so a change of index is enough to set them moving. The index has to be
 * clamped before details are loaded, because loading shows only the model whose place matches it.
 */
#include "menus/QWV_PlayerSelection.h"

#include <algorithm>

#include "ads/InterstitialPlacement.h"
#include "core/GameManager.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"
#include "menus/PanelSwitch.h"

using json = nlohmann::ordered_json;

// A horse entry in a scene file: {"PlayerName": ..., "PlayerObject": "@id", "PlayerInfo": {...}}.
template <>
struct FieldCodec<QWV_PlayerSelection::PlayerAttributes> {
    // Keys may come in any order, and a missing key leaves its member at the default from the
    // header. An unknown key is reported, so a misspelt name does not pass unnoticed. As a
    // specialisation, this must be declared before the first use that would instantiate it, so
    // keep it above Register.
    static void Read(QWV_PlayerSelection::PlayerAttributes& out, const json& v, LoadContext& ctx) {
        if (!v.is_object()) ctx.Fail("a horse entry must be an object");
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() == "PlayerName")
                FieldCodec<std::string>::Read(out.PlayerName, it.value(), ctx);
            else if (it.key() == "PlayerObject")
                FieldCodec<Handle<GameObject>>::Read(out.PlayerObject, it.value(), ctx);
            else if (it.key() == "PlayerInfo")
                FieldCodec<QWV_PlayerSelection::PlayerInfo>::Read(out.PlayerInfo, it.value(), ctx);
            else
                ctx.Fail("a horse entry has no key '" + it.key() + "'");
        }
    }
};

namespace {
// The ten bars in their update order, each with the stat it glides towards.
struct Bar {
    // Pointers to members, not to objects: one constant table serves every instance, and LerpStats
    // applies it to its own component and to the current horse's stats.
    Handle<Image> QWV_PlayerSelection::*image;
    float QWV_PlayerSelection::PlayerInfo::*target;
};
// Each bar depends only on its own pair, so the order has no effect on the result. A new bar needs
// a row here as well as its field, or it stays still.
constexpr Bar kBars[] = {
    {&QWV_PlayerSelection::Speed, &QWV_PlayerSelection::PlayerInfo::Speed},
    {&QWV_PlayerSelection::SpeedLow, &QWV_PlayerSelection::PlayerInfo::SpeedLow},
    {&QWV_PlayerSelection::Handling, &QWV_PlayerSelection::PlayerInfo::handling},
    {&QWV_PlayerSelection::HandlingLow, &QWV_PlayerSelection::PlayerInfo::handlinglow},
    {&QWV_PlayerSelection::Brakes, &QWV_PlayerSelection::PlayerInfo::Brakes},
    {&QWV_PlayerSelection::BrakesLow, &QWV_PlayerSelection::PlayerInfo::BrakesLow},
    {&QWV_PlayerSelection::Fuel, &QWV_PlayerSelection::PlayerInfo::Fuel},
    {&QWV_PlayerSelection::FuelLow, &QWV_PlayerSelection::PlayerInfo::FuelLow},
    {&QWV_PlayerSelection::Nitro, &QWV_PlayerSelection::PlayerInfo::Nitro},
    {&QWV_PlayerSelection::NitroLow, &QWV_PlayerSelection::PlayerInfo::NitroLow},
};

// Switches the whole object that carries the image; an unset handle is skipped.
void SetObjectActive(const Handle<Image>& image, bool active) {
    if (Image* i = image.Get()) i->gameObject()->SetActive(active);
}

// The arrow's container is its parent: that is what shows or hides.
void SetContainerActive(const Handle<Button>& arrow, bool active) {
    Button* b = arrow.Get();
    if (!b) return;
    // An arrow without a parent is switched itself, so it still disappears at the end of the list.
    GameObject* container = b->gameObject()->parent();
    (container ? container : b->gameObject())->SetActive(active);
}
}  // namespace

// The strings are the names used in scene files, so renaming a member is free but renaming a
// string breaks the scenes that use it. currentPlayer is not bound, so a new component starts at
// horse 0.
void QWV_PlayerSelection::Register(ClassBinder<QWV_PlayerSelection>& c) {
    c.Field("EnablePlayerInfo", &QWV_PlayerSelection::EnablePlayerInfo);
    c.Field("Speed", &QWV_PlayerSelection::Speed);
    c.Field("SpeedLow", &QWV_PlayerSelection::SpeedLow);
    c.Field("Handling", &QWV_PlayerSelection::Handling);
    c.Field("HandlingLow", &QWV_PlayerSelection::HandlingLow);
    c.Field("Brakes", &QWV_PlayerSelection::Brakes);
    c.Field("BrakesLow", &QWV_PlayerSelection::BrakesLow);
    c.Field("Nitro", &QWV_PlayerSelection::Nitro);
    c.Field("NitroLow", &QWV_PlayerSelection::NitroLow);
    c.Field("Fuel", &QWV_PlayerSelection::Fuel);
    c.Field("FuelLow", &QWV_PlayerSelection::FuelLow);
    c.Field("Players", &QWV_PlayerSelection::Players);
    c.Field("PlayerName", &QWV_PlayerSelection::PlayerName);
    c.Field("PlayerInfoObject", &QWV_PlayerSelection::PlayerInfoObject);
    c.Field("PlayerInfoText", &QWV_PlayerSelection::PlayerInfoText);
    c.Field("NextPlayer", &QWV_PlayerSelection::NextPlayer);
    c.Field("PreviousPlayer", &QWV_PlayerSelection::PreviousPlayer);
    c.Field("BackToMenuButton", &QWV_PlayerSelection::BackToMenuButton);
    c.Field("menuPanel", &QWV_PlayerSelection::menuPanel);
    c.Field("horseSelection", &QWV_PlayerSelection::horseSelection);
    c.Field("modeSelectionPanel", &QWV_PlayerSelection::modeSelectionPanel);
    c.Operation("SelectNext", &QWV_PlayerSelection::SelectNext);
    c.Operation("SelectPrevious", &QWV_PlayerSelection::SelectPrevious);
    c.Operation("OnClickPlayButton", &QWV_PlayerSelection::OnClickPlayButton);
    c.Operation("OnClickBackButton", &QWV_PlayerSelection::OnClickBackButton);
}

// The 0 means "keep the index", so reopening the screen shows the horse that was left on display.
void QWV_PlayerSelection::OnEnable() {
    LoadDetails(0);
    SetUIButtonListeners();
}

void QWV_PlayerSelection::Update() {
    LerpStats();
}

void QWV_PlayerSelection::SelectNext() {
    // The index may step past the end here; SetSelectionButtonsState pulls it back before
    // LoadDetails reads it. With 4 horses, 3 becomes 4 and then 3 again, so the same horse stays.
    currentPlayer += 1;
    SetSelectionButtonsState();
    LoadDetails(0);
}

void QWV_PlayerSelection::SelectPrevious() {
    // Goes to -1 from the first horse and is set back to 0 by the next call.
    currentPlayer -= 1;
    SetSelectionButtonsState();
    LoadDetails(0);
}

void QWV_PlayerSelection::OnClickPlayButton() {
    ShowInterstitialAd(AdPlacement::canShowAdOnPlayerSelectionPlayButton);
    // The zero-based index is stored before the mode panel opens, so code that runs when the panel
    // is activated already finds the new choice.
    GameManager::Instance().currentSelectedCharacter = currentPlayer;
    PanelSwitch::SetActive(horseSelection, false);
    PanelSwitch::SetActive(modeSelectionPanel, true);
}

void QWV_PlayerSelection::OnClickBackButton() {
    ShowInterstitialAd(AdPlacement::canShowAdOnPlayerSelectionBackButton);
    PanelSwitch::SetActive(horseSelection, false);
    PanelSwitch::SetActive(menuPanel, true);
}

void QWV_PlayerSelection::LoadDetails(int index) {
    // Because 0 is taken as "no change", this parameter cannot ask for the first horse; the arrows
    // set currentPlayer themselves and pass 0.
    if (index != 0) currentPlayer = index;
    PanelSwitch::SetActive(PlayerInfoObject, EnablePlayerInfo);
    SetObjectActive(Speed, EnablePlayerInfo);
    SetObjectActive(Handling, EnablePlayerInfo);
    SetObjectActive(Brakes, EnablePlayerInfo);
    // Goes through the whole list to switch the other models off as well. With index 2 of 4, model
    // 2 is shown and 0, 1 and 3 are hidden. If no entry matches, all models are hidden and the
    // labels keep their old text.
    for (size_t i = 0; i < Players.size(); ++i) {
        const PlayerAttributes& horse = Players[i];
        bool current = static_cast<int>(i) == currentPlayer;
        PanelSwitch::SetActive(horse.PlayerObject, current);
        if (!current) continue;
        if (Text* name = PlayerName.Get()) name->text = horse.PlayerName;
        if (Text* info = PlayerInfoText.Get()) info->text = horse.PlayerInfo.PlayerInfoDescription;
    }
}

void QWV_PlayerSelection::SetUIButtonListeners() {
    // Clearing first keeps one handler per arrow however often the screen is enabled. Otherwise a
    // second opening would make one press of Next move two horses.
    for (const Handle<Button>* b : {&NextPlayer, &PreviousPlayer, &BackToMenuButton})
        if (Button* button = b->Get()) button->RemoveAllListeners();
    // The arrows may outlive this screen for a frame when the scene goes: reach it through a handle.
    Handle<QWV_PlayerSelection> self(this);
    // The handle is captured by value, so the handler can outlive this call; once the component is
    // gone, a press does nothing.
    if (Button* next = NextPlayer.Get())
        next->AddListener([self] {
            if (auto* s = self.Get()) s->SelectNext();
        });
    if (Button* previous = PreviousPlayer.Get())
        previous->AddListener([self] {
            if (auto* s = self.Get()) s->SelectPrevious();
        });
}

void QWV_PlayerSelection::SetSelectionButtonsState() {
    int n = static_cast<int>(Players.size());
    // Tested first, so an index of 0 or below counts as the start of the list whatever its length.
    // With 4 horses, 0 hides Previous, 1 and 2 show both arrows, and 3 hides Next.
    if (currentPlayer <= 0) {
        currentPlayer = 0;
        SetContainerActive(PreviousPlayer, false);
        SetContainerActive(NextPlayer, true);
    } else if (currentPlayer < n - 1) {
        SetContainerActive(PreviousPlayer, true);
        SetContainerActive(NextPlayer, true);
    } else {
        // Brings an index past the end back to the last horse.
        currentPlayer = n - 1;
        SetContainerActive(PreviousPlayer, true);
        SetContainerActive(NextPlayer, false);
    }
}

void QWV_PlayerSelection::LerpStats() {
    // A scene without horses has nothing to glide towards.
    if (currentPlayer < 0 || currentPlayer >= static_cast<int>(Players.size())) return;
    const PlayerInfo& stats = Players[currentPlayer].PlayerInfo;
    // The share of the remaining gap closed this frame. At 0.02 s it is 0.06, so a bar at 0.5
    // heading for 1 moves to 0.53. The clamp stops a long frame from overshooting: from a third of
    // a second on, the bar lands exactly on its target.
    float t = std::clamp(Time::deltaTime * 3.0f, 0.0f, 1.0f);
    for (const Bar& bar : kBars) {
        Image* image = (this->*bar.image).Get();
        if (!image) continue;
        // Starts from the fill now shown, so changing horse in mid-glide bends the movement
        // without a jump.
        float fill = image->fillAmount();
        image->SetFillAmount(fill + (stats.*bar.target - fill) * t);
    }
}

void QWV_PlayerSelection::ShowInterstitialAd(AdPlacement placement) {
    InterstitialPlacement::ShowInterstitialAd(placement);
}

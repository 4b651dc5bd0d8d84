#pragma once
// The horse selection screen: Next and Previous browse the horses one at a time (clamped at both
// ends, no wrap-around), the screen shows the current horse's model, name and description, and ten
// stat bars glide towards its values. Play records the choice in the GameManager hub and moves on to
// the mode selection; Back returns to the main menu. Every horse can be chosen.

#include <string>
#include <vector>

#include "core/MainJSONData.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class QWV_PlayerSelection : public Component {
public:
    // One horse's description and stats; the stats are fill fractions (1 or more is a full bar).
    struct PlayerInfo {
        std::string PlayerInfoDescription;
        float Speed = 60;
        float SpeedLow = 60;
        float handling = 30;
        float handlinglow = 30;
        float Brakes = 40;
        float BrakesLow = 30;
        float Nitro = 40;
        float NitroLow = 30;
        float Fuel = 40;
        float FuelLow = 30;

        template <class B>
        void Bind(B& b) {
            b("PlayerInfoDescription", PlayerInfoDescription);
            b("Speed", Speed);
            b("SpeedLow", SpeedLow);
            b("handling", handling);
            b("handlinglow", handlinglow);
            b("Brakes", Brakes);
            b("BrakesLow", BrakesLow);
            b("Nitro", Nitro);
            b("NitroLow", NitroLow);
            b("Fuel", Fuel);
            b("FuelLow", FuelLow);
        }
    };

    // One horse of the list.
    struct PlayerAttributes {
        std::string PlayerName;                      // shown in the name label
        Handle<GameObject> PlayerObject;             // the model on the display stand
        QWV_PlayerSelection::PlayerInfo PlayerInfo;  // description and stats

        const std::string& GetPlayerName() const { return PlayerName; }
    };

    bool EnablePlayerInfo = true;  // show the info block and the Speed, Handling and Brakes bars
    Handle<Image> Speed, SpeedLow, Handling, HandlingLow, Brakes, BrakesLow, Nitro, NitroLow, Fuel, FuelLow;
    std::vector<PlayerAttributes> Players;  // in display order; at least one
    Handle<Text> PlayerName;                // the current horse's name
    Handle<GameObject> PlayerInfoObject;    // the info block
    Handle<Text> PlayerInfoText;            // the current horse's description
    Handle<Button> NextPlayer;              // arrow inside a container that shows or hides
    Handle<Button> PreviousPlayer;          // arrow inside a container that shows or hides
    Handle<Button> BackToMenuButton;
    int currentPlayer = 0;  // the horse on display; kept while the panel is hidden
    Handle<GameObject> menuPanel;
    Handle<GameObject> horseSelection;  // this screen's own panel
    Handle<GameObject> modeSelectionPanel;

    static void Register(ClassBinder<QWV_PlayerSelection>& c);

    // Shows the current horse and puts one run-time handler on each arrow.
    void OnEnable() override;
    // The bars glide.
    void Update() override;

    void SelectNext();      // one horse on, clamped at the last
    void SelectPrevious();  // one horse back, clamped at the first
    void OnClickPlayButton();
    void OnClickBackButton();

private:
    void LoadDetails(int index);  // 0 keeps currentPlayer
    void SetUIButtonListeners();
    void SetSelectionButtonsState();
    void LerpStats();
    void ShowInterstitialAd(AdPlacement placement);
};

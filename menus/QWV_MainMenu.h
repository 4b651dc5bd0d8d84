#pragma once
// The main menu panel: Play, Exit, Settings and More Games, and the network banner requested each
// time the menu scene starts (so coming back from a level asks for a fresh one).

#include <string>

#include "core/MainJSONData.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"

class QWV_MainMenu : public Component {
public:
    Handle<GameObject> menuPanel;            // the main menu panel
    Handle<GameObject> horseSelectionPanel;  // the horse selection panel
    Handle<GameObject> settingPanel;         // the settings panel
    Handle<GameObject> exitPanel;            // the exit panel
    std::string developerPageUrl;            // the maker's developer page in the store (a setting)

    static void Register(ClassBinder<QWV_MainMenu>& c);

    // Requests the network banner; before the network ad controller is on, when it comes on.
    void Start() override;

    void OnClickPlayButton();       // interstitial, then the horse selection replaces the menu
    void OnClickExitButton();       // interstitial, then the exit panel over the menu
    void OnClickSettingsButton();   // the settings panel over the menu
    void OnClickMoreGamesButton();  // the developer page

private:
    void ShowInterstitialAd(AdPlacement placement);
};

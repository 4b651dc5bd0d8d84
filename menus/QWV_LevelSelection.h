#pragma once
// The level selection panel: the coin balance and one button per level, numbered from 01, with a
// lock marker on locked levels and a selection marker on the selected one. Each time it is shown
// it brings the save record's level entries in step with its list of levels and saves. Touching an
// unlocked level selects it; Play raises the loading panel, asks for an interstitial and loads
// "GamePlay" five seconds later. Levels are unlocked only by finishing the one before.
//
// A level button's children, by position: 0 carries the number label, 1 is the lock marker, 2 the
// selection marker.

#include <vector>

#include "core/MainJSONData.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class QWV_LevelSelection : public Component {
public:
    // One level of the list.
    struct LevelAttributes {
        bool IsLevelUnlock = false;  // copy of the save entry's isUnlocked, refreshed on every showing
        Handle<Button> LevelButton;  // the level's button
    };

    std::vector<LevelAttributes> Levels;     // entry i is level i of the gameplay scene
    Handle<Text> Cointxt;                    // the coin balance
    Handle<GameObject> LoadingScreens;       // shown while "GamePlay" is awaited
    Handle<GameObject> modeSelectionPanel;   // the mode selection panel
    Handle<GameObject> levelSelectionPanel;  // its own panel
    Handle<GameObject> loadingPanel;         // raised by OnClickPlayButton

    static void Register(ClassBinder<QWV_LevelSelection>& c);

    // InitializeController: coins, level entries (and a save), markers and labels.
    void OnEnable() override;

    void OnClickLevelButton(int num);  // selects level num when it is unlocked
    void AssignNumber();               // the button on this object's child k selects level k
    void OnClickPlayButton();          // loading panel and the interstitial request
    void OnClickPlay();                // a valid level, the loading screen, "GamePlay" in 5 s
    void OnClickBackButton();

private:
    void InitializeController();
    void UpdateCoin();
    void InitializeLevels();
    void ClampSelectedLevel();  // LastSelectedLevel onto an unlocked level of the list
    void LoadDetails();
    Routine LoadScene();
    void ShowInterstitialAd(AdPlacement placement);
};

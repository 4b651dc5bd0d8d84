#pragma once
// The mode selection panel: Play leads on to the level selection, Back returns to the horses. The
// next panel is shown first, so its enabling runs while this one is still up. No interstitial here.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"

class ModeSelection : public Component {
public:
    Handle<GameObject> modeSelectionPanel;   // its own panel
    Handle<GameObject> horseSelectionPanel;  // the horse selection panel
    Handle<GameObject> levelSelectionPanel;  // the level selection panel

    static void Register(ClassBinder<ModeSelection>& c);

    void OnClickPlayButton();
    void OnClickBackButton();
};

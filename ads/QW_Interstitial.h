#pragma once
// The house interstitial: a full-screen panel with a promoted game's icon, feature picture, name and
// description. Its close button unlocks after fifteen 0.2 s waits of real time (3 s, also while the
// game is paused); while it is up game sound is paused and the game is held (engine/time/GameHold.h).

#include <memory>
#include <string>

#include "ads/InterstitialComponents.h"
#include "core/GameInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class Texture;

class QW_Interstitial : public Component {
public:
    InterstitialComponents interstitialAd;  // the panel, set in the scene
    std::shared_ptr<Texture> icon;          // icon last loaded
    std::shared_ptr<Texture> feature;       // feature picture last loaded
    std::string appUrl;                     // store link of the game shown
    float Timer = 0;                        // close-timer progress, 0..3 seconds

    static void Register(ClassBinder<QW_Interstitial>& c);

    void OnDisable() override;  // lets go of the game
    void OnDestroy() override;  // so does a view destroyed while inactive

    void ShowInterstitial(const GameInfo& gameInfo);
    void HideInterstitial();
    void OpenAd();  // the game's store page

    std::string shownGame;  // name of the game on the panel while it is up (for `print ads`)

private:
    Routine CloseTimer();
};

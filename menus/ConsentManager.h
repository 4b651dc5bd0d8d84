#pragma once
// The consent gate of the first scene. On the first run it shows the consent panel and records the
// player's acceptance under the preference key "Consent"; once consent is recorded it raises the
// loading screen and, after delayTime seconds, loads NextScene in the background. Before anything
// else it keeps the screen awake and switches the script logger off.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/time/Routine.h"

class ConsentManager : public Component {
public:
    bool autoLoadNextScene = true;     // accept automatically while the gate is being created
    std::string NextScene;             // loaded after acceptance
    Handle<GameObject> ConsentPanel;   // the panel with the accept and policy buttons
    Handle<GameObject> loadingScreen;  // shown from acceptance until the next scene is in
    std::string PrivacyUrl;            // the privacy-policy page (a setting)
    float delayTime = 2;               // seconds of game time between acceptance and the load

    static void Register(ClassBinder<ConsentManager>& c);

    // Creation: screen awake, logger off, the four cases of "Consent", then the automatic acceptance.
    void Awake() override;
    // Starts a load that an acceptance during creation asked for.
    void OnEnable() override;
    // A load cut short by deactivation may be asked for again.
    void OnDisable() override;

    // Records consent and starts the wait for the next scene.
    void AcceptPrivacyBtn();
    // Hands the privacy-policy page to the system; nothing else changes.
    void OpenPolicyBtn();

private:
    Routine LoadScene();
    void BeginLoad();

    bool loadUnderway_ = false;  // one load per gate, however often acceptance runs
    bool loadPending_ = false;   // accepted during creation, before routines may start
};

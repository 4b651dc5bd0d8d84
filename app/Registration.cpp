#include "app/Registration.h"

#include "core/BootGame.h"
#include "core/CodePool.h"
#include "core/CodePoolManager.h"
#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/horse/Animator.h"
#include "engine/horse/HorseController.h"
#include "engine/horse/HorseInput.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/Registry.h"
#include "gameplay/AdjustAnchor.h"
#include "gameplay/AudioManager.h"
#include "gameplay/AutoDeactive.h"
#include "gameplay/Autohide.h"
#include "gameplay/CharacterSelector.h"
#include "gameplay/CoinUpdate.h"
#include "gameplay/EventTriggereer.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/InterFaceController.h"
#include "gameplay/PlayerBehaviour.h"
#include "gameplay/UIController.h"
#include "gameplay/camorbit.h"
#include "remoteconfig/GameRemoteServer.h"
#include "remoteconfig/ProjectJsonExporter.h"

namespace {

// The horse, its sound, and the gameplay scene's components.
void RegisterGameplay() {
    RegisterComponent<AudioSource>("AudioSource");
    RegisterComponent<HorseInput>("HorseInput");
    RegisterComponent<HorseController>("HorseController");
    RegisterComponent<Animator>("Animator");
    RegisterComponent<GamePlayController>("GamePlayController");
    RegisterComponent<PlayerBehaviour>("PlayerBehaviour");
    RegisterComponent<UIController>("UIController");
    RegisterComponent<AudioManager>("AudioManager");
    RegisterComponent<Autohide>("Autohide");
    RegisterComponent<camorbit>("camorbit");
    RegisterComponent<CharacterSelector>("CharacterSelector");
    RegisterComponent<CoinUpdate>("CoinUpdate");
    RegisterComponent<EventTriggereer>("EventTriggereer");
    RegisterComponent<AutoDeactive>("AutoDeactive");
    RegisterComponent<AdjustAnchor>("AdjustAnchor");
    RegisterComponent<InterFaceController>("InterFaceController");
}

}  // namespace

void RegisterGame() {
    RegisterEngineComponents();
    RegisterComponent<CodePoolManager>("CodePoolManager");
    RegisterComponent<CodePool>("CodePool");
    RegisterComponent<GameRemoteServer>("GameRemoteServer");
    RegisterComponent<ProjectJsonExporter>("ProjectJsonExporter");
    RegisterGameplay();
    Engine::OnBeforeFirstScene(&BootGame::InitGame);
}

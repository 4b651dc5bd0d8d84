#include "app/Registration.h"

#include "core/BootGame.h"
#include "core/CodePool.h"
#include "core/CodePoolManager.h"
#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/scene/Registry.h"
#include "menus/ConsentManager.h"
#include "menus/ExitGame.h"
#include "menus/ModeSelection.h"
#include "menus/PanelSwitch.h"
#include "menus/QWV_LevelSelection.h"
#include "menus/QWV_MainMenu.h"
#include "menus/QWV_PlayerSelection.h"
#include "menus/Settings.h"
#include "menus/SocialSharing.h"
#include "remoteconfig/GameRemoteServer.h"
#include "remoteconfig/ProjectJsonExporter.h"

namespace {
void RegisterMenus() {
    RegisterComponent<ConsentManager>("ConsentManager");
    RegisterComponent<QWV_MainMenu>("QWV_MainMenu");
    RegisterComponent<menus::Settings>("Settings");
    RegisterComponent<SocialSharing>("SocialSharing");
    RegisterComponent<QWV_PlayerSelection>("QWV_PlayerSelection");
    RegisterComponent<ModeSelection>("ModeSelection");
    RegisterComponent<QWV_LevelSelection>("QWV_LevelSelection");
    RegisterComponent<PanelSwitch>("PanelSwitch");
    RegisterComponent<ExitGame>("ExitGame");
}
}  // namespace

void RegisterGame() {
    RegisterEngineComponents();
    RegisterComponent<CodePoolManager>("CodePoolManager");
    RegisterComponent<CodePool>("CodePool");
    RegisterComponent<GameRemoteServer>("GameRemoteServer");
    RegisterComponent<ProjectJsonExporter>("ProjectJsonExporter");
    RegisterMenus();
    Engine::OnBeforeFirstScene(&BootGame::InitGame);
}

#include "app/Registration.h"

#include "core/BootGame.h"
#include "core/CodePool.h"
#include "core/CodePoolManager.h"
#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/scene/Registry.h"
#include "remoteconfig/GameRemoteServer.h"
#include "remoteconfig/ProjectJsonExporter.h"

void RegisterGame() {
    RegisterEngineComponents();
    RegisterComponent<CodePoolManager>("CodePoolManager");
    RegisterComponent<CodePool>("CodePool");
    RegisterComponent<GameRemoteServer>("GameRemoteServer");
    RegisterComponent<ProjectJsonExporter>("ProjectJsonExporter");
    Engine::OnBeforeFirstScene(&BootGame::InitGame);
}

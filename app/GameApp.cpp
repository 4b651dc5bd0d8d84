#include "app/GameApp.h"

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "app/GameCommands.h"
#include "app/Registration.h"
#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/backend/Platform.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneManager.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnSignal(int) {
    interrupted = 1;
}

// Development hooks: a folder of extra scenes and the scene to start in (the runner's demo uses them).
std::string FirstScene() {
    if (const char* scene = std::getenv("GALLOP_FIRST_SCENE"); scene && *scene) return scene;
    return Settings::GetString("firstScene");
}

}  // namespace

int RunGame(const CommandLine& cl) {
    if (!cl.headless) {
        std::cerr << "gallop: this build has no window yet; run it with --headless (see --help)\n";
        return 2;
    }
    Settings::Load(Assets::PathOf("config/settings.json"));
    if (!cl.configUrl.empty()) Settings::Override("mainJsonFileUrl", cl.configUrl);
    if (!cl.dataDir.empty()) Application::SetPersistentDataPath(cl.dataDir);
    if (cl.seed) Random::Seed(*cl.seed);
    Log::SetKeepLog(cl.keepLog);
    Prefs::Open(Application::persistentDataPath());

    RegisterGame();
    SceneManager::RegisterScenesIn(Assets::PathOf("scenes"));
    if (const char* extra = std::getenv("GALLOP_SCENE_DIR"); extra && *extra)
        SceneManager::RegisterScenesIn(extra);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    Platform::SetBackend(std::make_unique<HeadlessBackend>(cl.dt));
    int status = 0;
    try {
        Engine::Start(FirstScene());
        if (!cl.script.empty()) {
            ScriptRunner runner(cl.dt, std::cout, std::cerr);
            AddGameCommands(runner);
            status = runner.RunFile(cl.script);
        } else {
            Platform::Run(cl.seconds ? *cl.seconds : -1, [] { return interrupted != 0; });
        }
        Engine::Quit();
        Engine::Reset();  // every object is disabled and destroyed, every routine freed
    } catch (const std::exception& e) {
        std::cerr << "gallop: " << e.what() << std::endl;
        status = status ? status : 1;
    }
    HttpClient::Shutdown();
    return status;
}

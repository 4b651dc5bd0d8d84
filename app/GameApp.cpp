#include "app/GameApp.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "app/AdCommands.h"
#include "app/Autopilot.h"
#include "app/GameCommands.h"
#include "app/GameFolders.h"
#include "app/MenuPilot.h"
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
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneManager.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;  // the signal that asked to end the run, 0 for none

void OnSignal(int signal) {
    interrupted = signal;
    // A script read from standard input may be blocked in read(), or about to be: from now on
    // standard input is at its end, so the runner sees the end of the script either way.
    int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0) {
        ::dup2(devnull, 0);
        ::close(devnull);
    }
}

// No SA_RESTART, so a blocked read returns; a second signal is not caught and ends the process at once.
void CatchEndSignals() {
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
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
    try {
        GameFolders::Prepare(cl);
    } catch (const GameFolders::Error& e) {
        std::cerr << "gallop: " << e.what() << std::endl;
        return e.status;
    }
    if (!cl.configUrl.empty()) Settings::Override("mainJsonFileUrl", cl.configUrl);
    if (cl.seed) Random::Seed(*cl.seed);
    if (cl.offline) Reachability::Set(NetworkReachability::NotReachable);
    Log::SetKeepLog(cl.keepLog);
    Prefs::Open(Application::persistentDataPath());

    RegisterGame();
    SceneManager::RegisterScenesIn(Assets::PathOf("scenes"));
    if (const char* extra = std::getenv("GALLOP_SCENE_DIR"); extra && *extra)
        SceneManager::RegisterScenesIn(extra);

    CatchEndSignals();

    Platform::SetBackend(std::make_unique<HeadlessBackend>(cl.dt));
    int status = 0;
    try {
        Autopilot autopilot(std::cout);
        MenuPilot menuPilot(std::cout);
        if (cl.autoplay) {
            menuPilot.Attach();
            autopilot.homeByTurns = true;
            autopilot.Attach();
        }
        Engine::Start(FirstScene());
        if (!cl.script.empty()) {
            ScriptRunner runner(cl.dt, std::cout, std::cerr);
            AddGameCommands(runner);
            runner.SetStopCheck([] { return interrupted != 0; });
            AddAdCommands(runner);
            status = runner.RunFile(cl.script);
        } else {
            Platform::Run(cl.seconds ? *cl.seconds : -1, [] { return interrupted != 0; });
        }
        Engine::Quit();
        Engine::Reset();  // every object is disabled and destroyed, every routine freed
        if (interrupted) status = 128 + interrupted;
    } catch (const std::exception& e) {
        std::cerr << "gallop: " << e.what() << std::endl;
        status = status ? status : 1;
    }
    HttpClient::Shutdown();
    return status;
}

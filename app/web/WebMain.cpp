// gallop in the browser: the page's entry point. In a page the browser drives the frames (one per
// animation frame) through the web backend; under node, with --headless, the game runs as the
// desktop's headless mode does (the autopilot and scripts), which checks the build without a browser.
#include <emscripten.h>

#include <iostream>

#include "app/AdCommands.h"
#include "app/Autopilot.h"
#include "app/CommandLine.h"
#include "app/GameCommands.h"
#include "app/GameFolders.h"
#include "app/MenuPilot.h"
#include "app/Registration.h"
#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/backend/Platform.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/web/WebBackend.h"
#include "engine/backend/web/WebStorage.h"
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

// The desktop's headless run: the autopilot, a script, or a number of seconds.
int RunHeadless(const CommandLine& cl) {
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
        Engine::Start(Settings::GetString("firstScene"));
        if (!cl.script.empty()) {
            ScriptRunner runner(cl.dt, std::cout, std::cerr);
            AddGameCommands(runner);
            AddAdCommands(runner);
            status = runner.RunFile(cl.script);
        } else {
            const bool toCount = cl.autoplay && cl.levels > 0;
            Platform::Run(cl.seconds ? *cl.seconds : -1,
                          [&] { return toCount && autopilot.levelsFinished() >= cl.levels; });
            if (toCount)
                std::cout << "summary: " << autopilot.levelsFinished() << " of " << cl.levels << " finished"
                          << std::endl;
        }
        Engine::Quit();
        Engine::Reset();
    } catch (const std::exception& e) {
        std::cerr << "gallop: " << e.what() << std::endl;
        status = status ? status : 1;
    }
    HttpClient::Shutdown();
    return status;
}

// The page's run: the stored files are in, the canvas gets the game, the browser drives the frames.
void StartInPage(const CommandLine& cl) {
    WebBackend::Mark("gallop-storage-read");
    try {
        GameFolders::Prepare(cl);
    } catch (const GameFolders::Error& e) {
        std::cerr << "gallop: " << e.what() << std::endl;
        return;
    }
    StartGame(cl);
    auto backend = std::make_unique<WebBackend>();
    backend->SetOnHidden([](bool hidden) {
        if (hidden) WebStorage::Save();
    });
    Platform::SetBackend(std::move(backend));
    WebBackend::Mark("gallop-backend-ready");
    Engine::Start(Settings::GetString("firstScene"));
    WebBackend::Mark("gallop-engine-started");
    WebBackend::StartFrames();
}

}  // namespace

int main(int argc, char** argv) {
    Assets::SetRoot("/assets");
    static CommandLine cl;  // the page's run starts after main has returned
    try {
        cl = CommandLine::Parse(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "gallop: " << e.what() << "\n";
        return 2;
    }
    if (cl.headless) {
        try {
            GameFolders::Prepare(cl);
        } catch (const GameFolders::Error& e) {
            std::cerr << "gallop: " << e.what() << std::endl;
            return e.status;
        }
        StartGame(cl);
        return RunHeadless(cl);
    }
    WebBackend::Mark("gallop-main");
    if (cl.dataDir.empty()) cl.dataDir = "/data";
    WebStorage::Open(cl.dataDir, [] { StartInPage(cl); });
    return 0;
}

// The runner's script parser on any bytes, on the runner's demo scene with the game's commands: a
// line runs or fails with a message, never a crash. Runs end after a few hundred frames.
#include <cstdint>
#include <sstream>
#include <string>

#include "app/GameCommands.h"
#include "app/Registration.h"
#include "app/ScriptRunner.h"
#include "core/SaveData.h"
#include "engine/Engine.h"
#include "engine/io/Log.h"
#include "engine/scene/SceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Log::SetEcho(false);
        RegisterGame();
        return true;
    }();
    (void)ready;
    Log::Clear();
    Log::SetEcho(false);
    SaveData::Instance = std::make_shared<SaveData>();
    SceneManager::RegisterScenesIn(GALLOP_TESTS_DIR "/scenarios/scenes");
    SceneManager::LoadSceneNow("Demo");

    std::ostringstream out, err;
    ScriptRunner runner(1.0f / 60, out, err);
    AddGameCommands(runner);
    int checks = 0;
    runner.SetStopCheck([&checks] { return ++checks > 500; });
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    runner.Run(script);
    Engine::Reset();
    return 0;
}

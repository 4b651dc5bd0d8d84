// One minute of game time in the gameplay scene with the autopilot riding, headless at 60 frames a
// second: the figure behind "under a second of real time per minute of game time".
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "app/Autopilot.h"
#include "app/Registration.h"
#include "engine/Engine.h"
#include "engine/backend/Platform.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/io/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/PlayerBehaviour.h"

namespace {

void BM_AutopilotMinute(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "gallop-autopilot-bench";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        Engine::Reset();
        Log::SetEcho(false);
        Application::SetPersistentDataPath(data.string());
        // An address nothing listens on: the run does not depend on a config server someone left up.
        Settings::Override("mainJsonFileUrl", "http://127.0.0.1:1/gameMeta.json");
        PlayerBehaviour::playerHealth = 3;
        RegisterGame();
        SceneManager::RegisterScenesIn(Assets::PathOf("scenes"));
        Platform::SetBackend(std::make_unique<HeadlessBackend>(1.0f / 60));
        std::ostringstream narration;
        Autopilot autopilot(narration);
        autopilot.Attach();
        state.ResumeTiming();

        Engine::Start("GamePlay");
        Platform::Run(60);
        benchmark::DoNotOptimize(autopilot.levelsFinished());
        state.counters["levels"] = autopilot.levelsFinished();
    }
    Engine::Reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_AutopilotMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

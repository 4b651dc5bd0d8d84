// Cost of one headless frame with a scene of many objects, and of the save path (serialise + hash +
// atomic write), the two things every frame and every save pay for.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/io/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"

namespace {

class Spinner : public Component {
public:
    static void Register(ClassBinder<Spinner>&) {}
    void Update() override { transform().rotation.y += 1; }
};

void BM_FrameWithObjects(benchmark::State& state) {
    Engine::Reset();
    Log::SetEcho(false);
    RegisterEngineComponents();
    RegisterComponent<Spinner>("Spinner");
    SceneManager::RegisterScene("Bench", [&] {
        for (int i = 0; i < state.range(0); ++i) {
            GameObject* o = GameObject::Create(std::string("o").append(std::to_string(i)));
            o->AddComponent<Spinner>();
            o->AddComponent<Image>();
        }
    });
    SceneManager::LoadSceneNow("Bench");
    for (auto _ : state) Engine::Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_FrameWithObjects)->Arg(100)->Arg(1000)->Arg(10000);

void BM_SaveProgress(benchmark::State& state) {
    char tmpl[] = "/tmp/gallop-bench-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    Application::SetPersistentDataPath(dir);
    Log::SetEcho(false);
    SaveData::Instance = std::make_shared<SaveData>();
    for (int i = 0; i < 50; ++i) SaveData::Instance->LevelDatas.push_back(LevelData(i == 0, 0));
    for (auto _ : state) {
        QWDataBase::SaveProgress();
        Log::TakeLines();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveProgress);

}  // namespace

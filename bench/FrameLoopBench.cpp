// Cost of one headless frame with a scene of many objects, beside a plain loop making the virtual
// Update call on every one of the same components (the floor a frame loop is measured against), and
// of the save path (serialise + hash + atomic write): the things every frame and every save pay for.
// A whole frame with a menu of buttons runs with and without a pointer over it, and counts the UI
// layouts it makes: one a frame in both cases.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "engine/io/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"

namespace {

class Spinner : public Component {
public:
    static void Register(ClassBinder<Spinner>&) {}
    void Update() override { transform().rotation.y += 1; }
};

// n objects, each with a component that updates and one that does not.
void LoadBenchScene(int n) {
    Engine::Reset();
    Log::SetEcho(false);
    RegisterEngineComponents();
    RegisterComponent<Spinner>("Spinner");
    SceneManager::RegisterScene("Bench", [n] {
        for (int i = 0; i < n; ++i) {
            GameObject* o = GameObject::Create(std::string("o").append(std::to_string(i)));
            o->AddComponent<Spinner>();
            o->AddComponent<Image>();
        }
    });
    SceneManager::LoadSceneNow("Bench");
    Engine::Step(1.0f / 60);  // every component has started
}

void BM_FrameWithObjects(benchmark::State& state) {
    LoadBenchScene(static_cast<int>(state.range(0)));
    for (auto _ : state) Engine::Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_FrameWithObjects)->Arg(100)->Arg(1000)->Arg(10000);

// The baseline: the same components, one virtual Update call each, nothing else.
void BM_PlainUpdateLoop(benchmark::State& state) {
    LoadBenchScene(static_cast<int>(state.range(0)));
    const bool updatersOnly = state.range(1) != 0;  // only the components with an Update of their own
    std::vector<Component*> components;
    for (const auto& o : SceneManager::ActiveScene().objects())
        for (const auto& c : o->components())
            if (!updatersOnly || dynamic_cast<Spinner*>(c.get())) components.push_back(c.get());
    for (auto _ : state) {
        for (Component* c : components) c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_PlainUpdateLoop)->ArgNames({"objects", "updatersOnly"})->ArgsProduct({{1000, 10000}, {0, 1}});

// Destroying n siblings one by one and freeing them at the end of the frame: linear in n.
void BM_DestroySiblings(benchmark::State& state) {
    LoadBenchScene(0);
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> children;
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* parent = GameObject::Create("Parent");
        children.clear();
        for (int i = 0; i < n; ++i) children.push_back(GameObject::Create("Child", parent));
        state.ResumeTiming();
        for (GameObject* child : children) Destroy(child);
        Engine::Step(1.0f / 60);
        state.PauseTiming();
        Destroy(parent);
        Engine::Step(1.0f / 60);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    Engine::Reset();
}
BENCHMARK(BM_DestroySiblings)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

// A whole frame (input, pointer, step, layout) over a canvas of 40 buttons in a column; with a
// pointer it rests on one of them. Reports the layouts made per frame.
void BM_FrameWithMenu(benchmark::State& state) {
    const bool pointer = state.range(0) != 0;
    Engine::Reset();
    Log::SetEcho(false);
    RegisterEngineComponents();
    Engine::SetBackend(std::make_unique<HeadlessBackend>(1.0f / 60));
    SceneManager::RegisterScene("Menu", [] {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 40; ++i) {
            GameObject* b = GameObject::Create(std::string("button").append(std::to_string(i)), canvas);
            auto* r = b->AddComponent<UIRect>();
            r->anchorMin = {0.25f, i / 40.0f};
            r->anchorMax = {0.75f, (i + 1) / 40.0f};
            b->AddComponent<Image>();
            b->AddComponent<Button>();
            GameObject::Create("label", b)->AddComponent<Text>();
        }
    });
    SceneManager::LoadSceneNow("Menu");
    if (pointer) Input::SetPointer({640, 360}, false);
    Engine::RunFrame();
    const uint64_t before = UILayout::ResolveCount();
    for (auto _ : state) Engine::RunFrame();
    state.counters["resolves/frame"] =
        static_cast<double>(UILayout::ResolveCount() - before) / static_cast<double>(state.iterations());
    Engine::Reset();
}
BENCHMARK(BM_FrameWithMenu)->ArgName("pointer")->Arg(0)->Arg(1);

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

// The course workload: 10,000 one-metre trigger boxes in 5 columns 3 m apart, rows 2 m apart along
// the course, and one 1.2 x 2 x 2.4 m box riding down the middle column at 12 m/s, 60 frames a
// second. One benchmark iteration is a pass of 3,000 frames; the counters say microseconds per whole
// frame (Engine::Step with the rider's Update, the lifecycle and the contact phase) and the entries
// counted in the pass. Baselines in the same run: the same frame with the boxes' objects but no
// colliders, the course cut to 10 boxes, and the contact phase alone over 10 and 10,000 boxes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace {

constexpr int kFrames = 3000;
constexpr float kSpeed = 12;  // metres a second

class Rider : public Component {
public:
    long entries = 0;
    bool steer = true;  // false: the benchmark moves it (contact phase alone)
    static void Register(ClassBinder<Rider>&) {}
    void Update() override {
        if (steer) transform().position.z += kSpeed * Time::deltaTime;
    }
    void OnTriggerEnter(Collider&) override { ++entries; }
};

Rider* BuildCourse(int boxes, bool colliders) {
    Engine::Reset();
    Log::SetEcho(false);
    RegisterEngineComponents();
    RegisterComponent<Rider>("Rider");
    Rider* rider = nullptr;
    SceneManager::RegisterScene("Course", [&] {
        for (int i = 0; i < boxes; ++i) {
            GameObject* box = GameObject::Create("box" + std::to_string(i));
            box->transform.position = {static_cast<float>(i % 5 - 2) * 3, 0.5f,
                                       static_cast<float>(i / 5) * 2};
            if (colliders) box->AddComponent<Collider>();
        }
        GameObject* horse = GameObject::Create("rider");
        horse->AddComponent<Rigidbody>();
        Collider* c = horse->AddComponent<Collider>();
        c->isTrigger = false;
        c->size = {1.2f, 2, 2.4f};
        rider = horse->AddComponent<Rider>();
    });
    SceneManager::LoadSceneNow("Course");
    return rider;
}

void Report(benchmark::State& state, double seconds, long frames, long entries) {
    state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
    state.counters["entries_per_pass"] =
        static_cast<double>(entries) / static_cast<double>(frames / kFrames > 0 ? frames / kFrames : 1);
}

void RunCourse(benchmark::State& state, int boxes, bool colliders) {
    Rider* rider = BuildCourse(boxes, colliders);
    double seconds = 0;
    long frames = 0, entries = 0;
    for (auto _ : state) {
        rider->transform().position = {0, 1, -2};
        rider->entries = 0;
        Engine::Step(1.0f / 60);  // settles the start position outside timing
        auto begin = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) Engine::Step(1.0f / 60);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        frames += kFrames;
        entries += rider->entries;
    }
    Report(state, seconds, frames, entries);
    Engine::Reset();
}

void BM_CourseFrame_10000Triggers(benchmark::State& state) {
    RunCourse(state, 10000, true);
}
void BM_CourseFrame_10000ObjectsNoColliders(benchmark::State& state) {
    RunCourse(state, 10000, false);
}
void BM_CourseFrame_10Triggers(benchmark::State& state) {
    RunCourse(state, 10, true);
}

// The contact phase alone: the benchmark moves the rider and runs only the physics.
void BM_ContactPhaseOnly(benchmark::State& state) {
    Rider* rider = BuildCourse(static_cast<int>(state.range(0)), true);
    rider->steer = false;
    Physics::DeliverContacts();  // places the static boxes
    double seconds = 0;
    long frames = 0, entries = 0;
    for (auto _ : state) {
        rider->transform().position = {0, 1, -2};
        rider->entries = 0;
        Physics::DeliverContacts();
        auto begin = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) {
            rider->transform().position.z += kSpeed / 60;
            Physics::DeliverContacts();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        frames += kFrames;
        entries += rider->entries;
    }
    Report(state, seconds, frames, entries);
    Engine::Reset();
}

}  // namespace

BENCHMARK(BM_CourseFrame_10000Triggers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CourseFrame_10000ObjectsNoColliders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CourseFrame_10Triggers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContactPhaseOnly)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);

// Sound's share of the main thread, through the OpenAL output on OpenAL Soft's null device (it mixes
// in real time like a sound card and plays nothing; ALSOFT_DRIVERS=pulse or alsa picks the real one
// instead): a frame's audio work with the riding
// music streaming and 8 effects playing, paced at 60 frames a second so the music's refills fall as
// they do in play; what loading the level's clips costs the level's first frame; and the installed
// size of the sound set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/backend/openal/OpenAlAudioOut.h"
#include "engine/io/Log.h"
#include "engine/media/Audio.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<OpenAlAudioOut> OpenOutput(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);  // read once, at the first device
    std::string why;
    auto out = OpenAlAudioOut::Open(&why);
    if (!out) state.SkipWithError(("no OpenAL device: " + why).c_str());
    return out;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * (v.size() - 1))];
}

// The clips the gameplay scene's sources name.
std::vector<std::string> LevelClips() {
    std::ifstream in(Assets::PathOf("scenes/GamePlay.scene.json"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex clip(R"re("clip": "([^"]+)")re");
    std::set<std::string> names;
    for (std::sregex_iterator m(text.begin(), text.end(), clip), end; m != end; ++m) names.insert((*m)[1]);
    return {names.begin(), names.end()};
}

void BM_AudioFrameWithMusicAnd8Effects(benchmark::State& state) {
    Engine::Reset();
    Log::SetEcho(false);
    RegisterEngineComponents();
    RegisterComponent<AudioSource>("AudioSource");
    auto out = OpenOutput(state);
    if (!out) return;
    AudioOut::SetCurrent(out.get());
    std::vector<AudioSource*> sources;
    SceneManager::RegisterScene("Bench", [&] {
        const char* effects[] = {"hooves_walk.wav",   "hooves_trot.wav", "hooves_canter.wav",
                                 "hooves_gallop.wav", "coin.wav",        "checkpoint.wav",
                                 "hit.wav",           "land.wav"};
        GameObject* music = GameObject::Create("music");
        auto* m = music->AddComponent<AudioSource>();
        m->clip = "music_ride.ogg", m->loop = true;
        sources.push_back(m);
        for (const char* clip : effects) {
            auto* s = GameObject::Create(clip)->AddComponent<AudioSource>();
            s->clip = clip, s->loop = true, s->spatial = true;  // looping, so all 8 play throughout
            sources.push_back(s);
        }
    });
    SceneManager::LoadSceneNow("Bench");
    for (AudioSource* s : sources) s->Play();
    std::vector<double> frames;
    for (auto _ : state) {
        frames.clear();
        auto next = Clock::now();
        for (int f = 0; f < 240; ++f) {  // 4 s: the music's queue turns over several times
            for (size_t i = 1; i < sources.size(); ++i)
                sources[i]->transform().position = {static_cast<float>(i), 0, static_cast<float>(f) * 0.2f};
            auto start = Clock::now();
            Audio::PlaceListener({0, 2, static_cast<float>(f) * 0.2f - 8}, {0, 0, 1}, {0, 1, 0});
            Audio::Update();
            frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    state.counters["median_ms"] = Percentile(frames, 0.5);
    state.counters["p99_ms"] = Percentile(frames, 0.99);
    state.counters["max_ms"] = Percentile(frames, 1.0);
    state.counters["voices"] = out->voices();
    state.SetLabel(out->deviceName());
    for (AudioSource* s : sources) s->Stop();
    AudioOut::SetCurrent(nullptr);
    Engine::Reset();
}
BENCHMARK(BM_AudioFrameWithMusicAnd8Effects)->Iterations(1)->Unit(benchmark::kMillisecond);

// A fresh output loads every clip the level names (effects decoded whole, the music's header) and
// starts the music: all of it happens while the level loads, before its first frame.
void BM_LevelClipsLoadedBeforeTheFirstFrame(benchmark::State& state) {
    Log::SetEcho(false);
    const std::vector<std::string> clips = LevelClips();
    std::vector<double> runs;
    for (auto _ : state) {
        state.PauseTiming();
        auto out = OpenOutput(state);
        if (!out) return;
        state.ResumeTiming();
        auto start = Clock::now();
        for (const std::string& clip : clips) out->Preload(clip);
        out->Play(1, "music_ride.ogg", true, 1);
        runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        state.PauseTiming();
        out.reset();
        state.ResumeTiming();
    }
    state.counters["clips"] = static_cast<double>(clips.size());
    state.counters["median_ms"] = Percentile(runs, 0.5);
    state.counters["max_ms"] = Percentile(runs, 1.0);
}
BENCHMARK(BM_LevelClipsLoadedBeforeTheFirstFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_InstalledSoundSet(benchmark::State& state) {
    uintmax_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const auto& f : std::filesystem::directory_iterator(Assets::PathOf("sounds")))
            if (f.is_regular_file()) bytes += f.file_size();
    }
    state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_InstalledSoundSet)->Iterations(1);

}  // namespace

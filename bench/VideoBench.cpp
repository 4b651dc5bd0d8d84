// A hostile house video: a small file declaring 16000 x 16000 pixels, made with ffmpeg when the
// benchmark first runs (kept in the temporary folder). Reports what opening it and the first frame
// after cost: the frame loop's stall (the first play's apart: it loads the video libraries), the
// memory held after that frame and the process's peak.
// A 1280 x 720 video beside it is what a house video normally costs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/io/Log.h"
#include "engine/media/Texture.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RawImage.h"

namespace {

namespace fs = std::filesystem;

// The video of `size` ("WxH"), two frames of one colour; empty when ffmpeg cannot make it.
std::string MakeVideo(const std::string& size) {
    fs::path file = fs::temp_directory_path() / ("gallop-bench-video-" + size + ".mp4");
    if (fs::exists(file)) return file.string();
    fs::path part = file.string() + ".part.mp4";
    std::string command = "ffmpeg -loglevel error -y -f lavfi -i color=c=green:size=" + size +
                          ":rate=5 -frames:v 2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p '" +
                          part.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(part)) return "";
    fs::rename(part, file);
    return file.string();
}

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_FirstFrameOfVideo(benchmark::State& state, const std::string& size) {
    const std::string video = MakeVideo(size);
    if (video.empty()) return state.SkipWithError("ffmpeg could not make the video");
    Engine::Reset();
    Log::SetEcho(false);
    RegisterEngineComponents();
    RegisterComponent<VideoPlayer>("VideoPlayer");
    SceneManager::RegisterScene("Bench", [] {});
    SceneManager::LoadSceneNow("Bench");
    VideoPlayer* player = GameObject::Create("Player")->AddComponent<VideoPlayer>();
    RawImage* image = GameObject::Create("Picture")->AddComponent<RawImage>();
    player->targetImage = Handle<RawImage>(image);
    player->url = video;
    Engine::Step(1.0f / 60);
    double firstMs = -1, stallMs = 0, heldMb = 0;
    const double before = ResidentMb();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        player->Play();
        Engine::Step(1.0f / 60);
        stallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        heldMb = ResidentMb() - before;
        if (firstMs < 0) firstMs = stallMs;
    }
    // The first play of the run also loads the video libraries.
    state.counters["first_ms"] = firstMs;
    state.counters["stall_ms"] = stallMs;
    state.counters["held_MB"] = heldMb;
    state.counters["peak_MB"] = PeakMb();
    state.counters["playing"] = player->isPlaying();
    state.counters["texture_px"] = image->texture ? image->texture->width() * image->texture->height() : 0;
    Engine::Reset();
}
// Two plays each, the small one first: the peak is the process's.
BENCHMARK_CAPTURE(BM_FirstFrameOfVideo, 1280x720, std::string("1280x720"))
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstFrameOfVideo, 16000x16000, std::string("16000x16000"))
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

#include "app/GameApp.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <vector>

#include "app/AdCommands.h"
#include "app/Autopilot.h"
#include "app/GameCommands.h"
#include "app/GameFolders.h"
#include "app/MenuPilot.h"
#include "app/Registration.h"
#include "app/ScriptRunner.h"
#include "core/SaveData.h"
#include "engine/Engine.h"
#include "engine/backend/Platform.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/DisplayLoss.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/input/Input.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Random.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/UILayout.h"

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
// A terminal or pipe that went away (Ctrl+C ends a `| tee` too) must not end the game before it has
// saved: writes to it fail instead of raising SIGPIPE.
void CatchEndSignals() {
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

// Development hooks: a folder of extra scenes and the scene to start in (the runner's demo uses them).
std::string FirstScene() {
    if (const char* scene = std::getenv("GALLOP_FIRST_SCENE"); scene && *scene) return scene;
    return Settings::GetString("firstScene");
}

// The window, or a message and null when there is no display to open it on.
std::unique_ptr<SdlBackend> OpenWindow(const CommandLine& cl) {
    const char* hint = "; run `gallop --headless` to play without a window (see --help)\n";
    if (!SdlBackend::DisplayNamed()) {
        std::cerr << "gallop: no display ($DISPLAY and $WAYLAND_DISPLAY are not set)" << hint;
        return nullptr;
    }
    try {
        SdlBackend::Options options;
        // Measured runs and fixed-step scripts go as fast as the frames can be drawn.
        options.vsync = cl.benchFrames == 0 && !cl.dtGiven;
        if (cl.dtGiven) options.fixedStep = cl.dt;
        options.keepLastFrame = !cl.screenshot.empty();
        options.width = cl.windowWidth;
        options.height = cl.windowHeight;
        return std::make_unique<SdlBackend>(options);
    } catch (const NoDisplay& e) {
        std::cerr << "gallop: no display: " << e.what() << hint;
        return nullptr;
    }
}

float Pixel(const std::string& word) {
    size_t used = 0;
    float v = 0;
    try {
        v = std::stof(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != word.size() || !std::isfinite(v) || v < 0 || v > 100000)
        throw ScriptError("pointer: '" + word + "' is not a pixel coordinate");
    return v;
}

// Commands for what the window shows: `screenshot FILE` and `print rect PATH` (the pixels an
// element covers, as the window lays it out), so tests can look at the right place in a picture;
// `pointer X Y [down|up]`, the mouse at window pixels as a player moves and presses it (it reaches
// what the player's would: the ad placeholder over the game's UI included), taken with the next
// frame's events; `print clipboard`, what a share put there.
void AddWindowCommands(ScriptRunner& runner, SdlBackend* window) {
    runner.AddCommand("pointer", [window](ScriptRunner&, const ScriptRunner::Args& a) {
        const char* usage = "usage: pointer X Y [down|up]";
        if (a.size() != 2 && a.size() != 3) throw ScriptError(usage);
        if (a.size() == 3 && a[2] != "down" && a[2] != "up") throw ScriptError(usage);
        if (!window) throw ScriptError("pointer: no window in a headless run");
        auto action = a.size() == 2    ? SdlBackend::PointerAction::Move
                      : a[2] == "down" ? SdlBackend::PointerAction::Down
                                       : SdlBackend::PointerAction::Up;
        window->PushPointer(Pixel(a[0]), Pixel(a[1]), action);
    });
    runner.AddCommand("print clipboard", [window](ScriptRunner& r, const ScriptRunner::Args& a) {
        if (!a.empty()) throw ScriptError("usage: print clipboard");
        if (!window) throw ScriptError("print clipboard: no window in a headless run");
        r.PrintLine(nlohmann::ordered_json{{"clipboard", window->ClipboardText()}}.dump());
    });
    runner.AddCommand("screenshot", [window](ScriptRunner&, const ScriptRunner::Args& a) {
        if (a.size() != 1) throw ScriptError("usage: screenshot FILE");
        if (!window) throw ScriptError("screenshot: no window in a headless run");
        window->SaveScreenshot(a[0]);
    });
    runner.AddCommand("print rect", [](ScriptRunner& r, const ScriptRunner::Args& a) {
        if (a.size() != 1) throw ScriptError("usage: print rect PATH");
        GameObject* object = ScriptRunner::FindByPath(a[0]);
        const UIElement* e = UILayout::Find(object);
        if (!e) throw ScriptError("print rect: " + a[0] + " is not on the screen");
        nlohmann::ordered_json line{{"path", a[0]},
                                    {"rect", {e->rect.x, e->rect.y, e->rect.width, e->rect.height}}};
        r.PrintLine(line.dump());
    });
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// Runs `frames` frames of the level the autopilot rides and prints how long the frames took.
// `started` is when the level began loading.
void BenchFrames(long frames, SdlBackend& window, std::chrono::steady_clock::time_point started) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    int mostDrawCalls = 0;
    double triangles = 0;  // the camera's, summed over the frames
    for (long i = 0; i < frames && !Engine::QuitRequested(); ++i) {
        auto start = Clock::now();
        Engine::RunFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        mostDrawCalls = std::max(mostDrawCalls, window.drawCalls());
        triangles += window.lastFrame().worldTriangles;
    }
    if (ms.empty()) return;
    // Loading to the end of the first frame: the figure behind "Next to the first ride frame".
    const double loading = std::chrono::duration<double, std::milli>(Clock::now() - started).count() -
                           std::accumulate(ms.begin() + 1, ms.end(), 0.0);
    ms.erase(ms.begin());
    if (ms.empty()) return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    double mean = 0;
    for (double m : ms) mean += m;
    mean /= static_cast<double>(ms.size());
    Vec2 size = window.ScreenSize();
    std::cout << std::fixed << std::setprecision(2) << "bench: scene " << SceneManager::GetActiveSceneName()
              << " at " << size.x << "x" << size.y << ", frames " << ms.size() << ", median "
              << Percentile(ms, 0.5) << " ms, p10 " << Percentile(ms, 0.1) << " ms, p90 "
              << Percentile(ms, 0.9) << " ms, p99 " << Percentile(ms, 0.99) << " ms, mean " << mean
              << " ms, max " << *std::max_element(ms.begin(), ms.end()) << " ms, draw calls "
              << window.drawCalls() << ", most draw calls " << mostDrawCalls << ", triangles a frame "
              << std::setprecision(0) << triangles / static_cast<double>(frames) << std::setprecision(2)
              << ", first frame " << loading << " ms, peak memory " << usage.ru_maxrss / 1024 << " MB"
              << std::endl;
}

// The end of an autopilot run of --levels: what it rode, for how long, and the saved balance.
void PrintSummary(const Autopilot& autopilot, int levels, double seconds) {
    const int done = autopilot.levelsFinished();
    std::cout << std::fixed << std::setprecision(1) << "summary: " << done << " of " << levels
              << (levels == 1 ? " level" : " levels") << " finished in " << seconds << " s of play";
    if (done > 0) std::cout << "; last " << autopilot.lastLevel() << ": " << autopilot.lastResult();
    if (SaveData::Instance) std::cout << "; saved coins " << SaveData::Instance->Coins;
    std::cout << std::endl;
}

}  // namespace

int RunGame(const CommandLine& cl) {
    if (cl.headless && (!cl.screenshot.empty() || cl.benchFrames)) {
        std::cerr << "gallop: " << (cl.benchFrames ? "--bench-frames" : "--screenshot")
                  << " needs the window; leave out --headless\n";
        return 2;
    }
    CatchEndSignals();
    Log::SetEchoLevel(cl.verbose ? LogLevel::Debug : LogLevel::Warning);
    if (cl.verbose) Log::SetFileLevel(LogLevel::Debug);
    try {
        GameFolders::Prepare(cl);
    } catch (const GameFolders::Error& e) {
        std::cerr << "gallop: " << e.what() << std::endl;
        return e.status;
    }
    const std::string logFile = Path::Combine(Application::persistentDataPath(), "gallop.log");
    const bool logging = Log::OpenFile(logFile);
    if (!logging) Log::Warning("Could not write the log file " + logFile);
    SdlBackend* window = nullptr;
    if (!cl.headless) {
        auto opened = OpenWindow(cl);
        if (!opened) return 2;
        window = opened.get();
        Platform::SetBackend(std::move(opened));
    }
    StartGame(cl);
    if (const char* extra = std::getenv("GALLOP_SCENE_DIR"); extra && *extra)
        SceneManager::RegisterScenesIn(extra);

    if (!window) {
        auto headless = std::make_unique<HeadlessBackend>(cl.dt);
        headless->SetScreenSize({static_cast<float>(cl.windowWidth), static_cast<float>(cl.windowHeight)});
        Platform::SetBackend(std::move(headless));
    }
    int status = 0;
    try {
        // The benchmark rides a level from its first frame, the autopilot pressing Next at each finish.
        std::ostream quiet(nullptr);
        Autopilot autopilot(cl.benchFrames ? quiet : std::cout);
        MenuPilot menuPilot(std::cout);
        if (cl.autoplay && !cl.benchFrames) {
            menuPilot.Attach();
            autopilot.homeByTurns = true;
        }
        if (cl.autoplay || cl.benchFrames) autopilot.Attach();
        bool toLevel = cl.benchFrames && SceneManager::IsRegistered("GamePlay");
        // Scripts keep the terminal for their own output and errors.
        if (cl.script.empty()) {
            std::cerr << "gallop " << GALLOP_VERSION << ": ";
            if (window) {
                const Vec2 size = window->ScreenSize();
                std::cerr << "window open, " << size.x << "x" << size.y << ";";
            } else {
                std::cerr << "headless,";
            }
            std::cerr << " data in " << Application::persistentDataPath()
                      << (logging ? ", log in gallop.log there" : "")
                      << (cl.verbose ? "" : " (--verbose prints it here too)") << std::endl;
        }
        // Under xvfb-run the display ends on the same Ctrl+C as the game: save and end all the same.
        if (window)
            DisplayLoss::Install([&] {
                if (!cl.screenshot.empty()) {
                    try {
                        window->SaveLastFrame(cl.screenshot);
                    } catch (const std::exception& e) {
                        std::cerr << "gallop: " << e.what() << std::endl;
                    }
                }
                Engine::Quit();  // the quit hooks save the game
                if (interrupted) return 128 + static_cast<int>(interrupted);
                std::cerr << "gallop: the display went away; the game saved and ends" << std::endl;
                return 1;
            });
        const auto loadStarted = std::chrono::steady_clock::now();
        Engine::Start(toLevel ? "GamePlay" : FirstScene());
        if (cl.benchFrames) {
            BenchFrames(cl.benchFrames, *window, loadStarted);
        } else if (!cl.script.empty()) {
            ScriptRunner runner(cl.dt, std::cout, std::cerr);
            AddGameCommands(runner);
            runner.SetStopCheck([] { return interrupted != 0; });
            AddWindowCommands(runner, window);
            AddAdCommands(runner);
            status = runner.RunFile(cl.script);
        } else {
            const bool toCount = cl.autoplay && cl.levels > 0;
            const double started = Time::unscaledTime();
            Platform::Run(cl.seconds ? *cl.seconds : -1, [&] {
                return interrupted != 0 || (toCount && autopilot.levelsFinished() >= cl.levels);
            });
            if (toCount) PrintSummary(autopilot, cl.levels, Time::unscaledTime() - started);
        }
        if (window && !cl.screenshot.empty()) window->SaveScreenshot(cl.screenshot);
        Engine::Quit();
        Engine::Reset();  // every object is disabled and destroyed, every routine freed
        if (interrupted) status = 128 + interrupted;
    } catch (const std::exception& e) {
        std::cerr << "gallop: " << e.what() << std::endl;
        status = status ? status : 1;
    }
    DisplayLoss::Remove();
    HttpClient::Shutdown();
    if (window) Platform::SetBackend(nullptr);  // the window closes before the process ends
    return status;
}

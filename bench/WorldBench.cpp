// The window's budgets, on whatever GL the display offers (llvmpipe under Xvfb in CI): frame time
// and draw calls riding each level (`--bench-frames`, the autopilot riding), the level's load, the
// peak memory, exec to the first menu frame, and the size of the generated assets. Run it under a
// display: `xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/WorldBench`. Where a ride's
// frame goes, pass by pass: `GALLOP_PASS_TIMES=1 gallop --bench-frames N` (engine/backend/gl/PassTimer.h).
//
// GALLOP_BENCH_BEFORE names an older build of the game (and GALLOP_BENCH_BEFORE_ASSETS its assets
// folder) to measure beside this one; the figures are printed as one table, before and after.
// Each level is ridden from a copy of the assets whose first level is that level, so any build
// (one without a way to choose the level on the command line too) rides the same course.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLevels = 8;
constexpr int kBusiestLevel = kLevels - 1;  // the longest course, with the most on it

struct Build {
    std::string label, binary;
    fs::path assets;
};

std::vector<Build> Builds() {
    std::vector<Build> builds;
    if (const char* before = std::getenv("GALLOP_BENCH_BEFORE"); before && *before) {
        const char* assets = std::getenv("GALLOP_BENCH_BEFORE_ASSETS");
        builds.push_back({"before", before, assets && *assets ? assets : GALLOP_SOURCE_DIR "/assets"});
    }
    builds.push_back({"after", GALLOP_BINARY, GALLOP_SOURCE_DIR "/assets"});
    return builds;
}

// The table's cells: figure name -> build label -> value.
std::map<std::string, std::map<std::string, std::string>>& Table() {
    static std::map<std::string, std::map<std::string, std::string>> table;
    return table;
}
std::vector<std::string>& RowOrder() {
    static std::vector<std::string> order;
    return order;
}
void Put(const std::string& row, const std::string& build, double value, int decimals = 2) {
    if (std::find(RowOrder().begin(), RowOrder().end(), row) == RowOrder().end()) RowOrder().push_back(row);
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(decimals);
    text << value;
    Table()[row][build] = text.str();
}

// Prints the table once every benchmark has run.
struct TablePrinter {
    TablePrinter() {  // the cells outlive the printer
        Table();
        RowOrder();
    }
    ~TablePrinter() {
        if (RowOrder().empty()) return;
        std::vector<Build> builds = Builds();
        std::printf("\n%-54s", "figure");
        for (const Build& b : builds) std::printf("%12s", b.label.c_str());
        std::printf("\n");
        for (const std::string& row : RowOrder()) {
            std::printf("%-54s", row.c_str());
            for (const Build& b : builds) {
                auto cell = Table()[row].find(b.label);
                std::printf("%12s", cell == Table()[row].end() ? "-" : cell->second.c_str());
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }
} printer;

// Runs `args` with `environment` added; its standard output (and whether it exited 0).
std::optional<std::string> Run(const std::string& binary, const std::vector<std::string>& args,
                               const std::vector<std::string>& environment, const std::string& input = "",
                               double* toFirstLine = nullptr, double* processorSeconds = nullptr) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::vector<std::string> env(environment);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> argv{const_cast<char*>(binary.c_str())}, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    auto start = Clock::now();
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    if (spawned != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        return std::nullopt;
    }
    if (!input.empty() && write(toChild[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        std::perror("write");
    close(toChild[1]);
    std::string out;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fromChild[0], buffer, sizeof buffer)) > 0) {
        if (toFirstLine && out.find('\n') == std::string::npos) {
            out.append(buffer, static_cast<size_t>(got));
            if (out.find('\n') != std::string::npos)
                *toFirstLine = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        } else {
            out.append(buffer, static_cast<size_t>(got));
        }
    }
    close(fromChild[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (processorSeconds)  // every thread's, the driver's that rasterise included
        *processorSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

// A copy of `assets` whose first level is `level`.
fs::path AssetsRidingLevel(const fs::path& assets, int level, const std::string& label) {
    fs::path copy = fs::temp_directory_path() / ("gallop-world-bench-" + label + "-" + std::to_string(level));
    fs::remove_all(copy);
    fs::copy(assets, copy, fs::copy_options::recursive);
    if (level != 0) {
        std::ifstream in(assets / "templates" / ("Level" + std::to_string(level) + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        std::string doc =
            std::regex_replace(text.str(), std::regex("\"template\": \"Level[0-9]+\""),
                               "\"template\": \"Level0\"", std::regex_constants::format_first_only);
        std::ofstream(copy / "templates" / "Level0.json") << doc;
    }
    return copy;
}

double Figure(const std::string& line, const std::string& name) {
    std::smatch m;
    if (std::regex_search(line, m, std::regex(name + " ([0-9.]+)"))) return std::stod(m[1]);
    return -1;
}

// Rides `level` for `frames` frames with each build; the figures of its bench line.
void RideLevel(benchmark::State& state, int level, long frames, bool fullRow) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("no display: run under xvfb-run");
    for (auto _ : state) {
        for (const Build& b : Builds()) {
            fs::path assets = AssetsRidingLevel(b.assets, level, b.label);
            fs::path data = fs::temp_directory_path() / ("gallop-world-bench-data-" + b.label);
            fs::remove_all(data);
            double processor = 0;
            auto out =
                Run(b.binary,
                    {"--bench-frames", std::to_string(frames), "--offline", "--data-dir", data.string()},
                    {"GALLOP_ASSET_DIR=" + assets.string()}, "", nullptr, &processor);
            fs::remove_all(assets);
            fs::remove_all(data);
            if (!out) return state.SkipWithError((b.label + " build did not ride the level").c_str());
            std::string line = *out;
            if (auto at = line.find("bench:"); at != std::string::npos) line = line.substr(at);
            std::string level_ = "level " + std::to_string(level);
            double most = Figure(line, "most draw calls");
            Put(level_ + ": draw calls, most in a frame", b.label,
                most >= 0 ? most : Figure(line, "draw calls"), 0);
            if (fullRow) {
                Put(level_ + ": frame time median, ms", b.label, Figure(line, "median"));
                Put(level_ + ": frame time p99, ms", b.label, Figure(line, "p99"));
                if (double triangles = Figure(line, "triangles a frame"); triangles >= 0)
                    Put(level_ + ": triangles a frame, the camera's", b.label, triangles, 0);
                // What a busy machine sways least: the processor time the ride took, start-up included.
                Put(level_ + ": processor time of the ride, s (all threads)", b.label, processor);
                Put(level_ + ": peak memory, MB", b.label, Figure(line, "peak memory"), 0);
                if (double load = Figure(line, "first frame"); load >= 0)
                    Put(level_ + ": load to first ride frame, ms", b.label, load);
            }
            state.counters[b.label + "_median_ms"] = Figure(line, "median");
        }
    }
}

void BM_RideBusiestLevel(benchmark::State& state) {
    RideLevel(state, kBusiestLevel, 900, true);
}
BENCHMARK(BM_RideBusiestLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RideEveryLevel(benchmark::State& state) {
    RideLevel(state, static_cast<int>(state.range(0)), 240, false);
}
BENCHMARK(BM_RideEveryLevel)->DenseRange(0, kLevels - 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// Exec to the first frame of the main menu in a window (a returning player: the consent given).
void BM_StartToMenu(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("no display: run under xvfb-run");
    for (auto _ : state) {
        for (const Build& b : Builds()) {
            fs::path data = fs::temp_directory_path() / ("gallop-world-bench-menu-" + b.label);
            fs::remove_all(data);
            std::vector<std::string> args{"--offline", "--data-dir", data.string(), "--script", "-"};
            std::vector<std::string> env{"GALLOP_ASSET_DIR=" + b.assets.string(),
                                         "GALLOP_FIRST_SCENE=MainMenu"};
            const std::string script = "frames 1\nprint scene\nquit\n";
            if (!Run(b.binary, args, env, script))
                return state.SkipWithError((b.label + " build did not start").c_str());
            std::vector<double> times;
            for (int i = 0; i < 5; ++i) {
                double ms = 0;
                if (!Run(b.binary, args, env, script, &ms))
                    return state.SkipWithError((b.label + " build failed").c_str());
                times.push_back(ms);
            }
            fs::remove_all(data);
            std::sort(times.begin(), times.end());
            Put("start to first menu frame, ms (median of 5)", b.label, times[times.size() / 2]);
        }
    }
}
BENCHMARK(BM_StartToMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

// What the generators wrote that the game installs: meshes, models, textures, UI pictures.
void BM_GeneratedAssets(benchmark::State& state) {
    for (auto _ : state) {
        for (const Build& b : Builds()) {
            uintmax_t bytes = 0;
            for (const char* folder : {"meshes", "models", "textures", "ui"}) {
                fs::path dir = b.assets / folder;
                if (!fs::exists(dir)) continue;
                for (const auto& e : fs::recursive_directory_iterator(dir))
                    if (e.is_regular_file()) bytes += e.file_size();
            }
            Put("generated assets (meshes, models, textures, ui), MB", b.label,
                static_cast<double>(bytes) / (1024.0 * 1024.0));
        }
    }
}
BENCHMARK(BM_GeneratedAssets)->Iterations(1);

}  // namespace

// Start-up of the game's executable: exec to `--version`'s exit, and exec to the first headless frame
// (the runner's first line after one frame), with the shared libraries the game loads at exec. The
// video libraries are not among them (they come with the first video), nor libcurl and what it
// brings (it comes with the first HTTP transfer). GALLOP_BENCH_BINARY measures
// another build of the game (an older one, to compare).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string Binary() {
    if (const char* other = std::getenv("GALLOP_BENCH_BINARY"); other && *other) return other;
    return GALLOP_BINARY;
}

// Starts the game with `args`, standard input and output on pipes; its pid.
pid_t Spawn(const std::vector<std::string>& args, int* in, int* out) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::vector<char*> argv;
    const std::string binary = Binary();
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    *in = toChild[1];
    *out = fromChild[0];
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Exec to exit of `gallop --version`.
void BM_ExecVersion(benchmark::State& state) {
    for (auto _ : state) {
        int in, out;
        pid_t pid = Spawn({"--version"}, &in, &out);
        close(in);
        char buffer[256];
        while (read(out, buffer, sizeof buffer) > 0) {
        }
        close(out);
        if (Wait(pid) != 0) state.SkipWithError("gallop --version failed");
    }
}
BENCHMARK(BM_ExecVersion)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Exec to the first line a headless run prints after its first frame (the consent scene, offline).
// A returning player's data folder is kept from the run before; a first start (fresh: true) also
// writes the new save and preferences, each flushed to the disk.
void BM_ExecToFirstHeadlessFrame(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    const std::string data = (std::filesystem::temp_directory_path() / "gallop-startup-bench").string();
    const std::string script = "frames 1\nprint scene\nquit\n";
    std::filesystem::remove_all(data);
    auto run = [&](double* toFirstLine) {
        if (fresh) std::filesystem::remove_all(data);
        auto start = Clock::now();
        int in, out;
        pid_t pid = Spawn({"--headless", "--offline", "--data-dir", data, "--script", "-"}, &in, &out);
        if (write(in, script.data(), script.size()) != static_cast<ssize_t>(script.size())) std::abort();
        close(in);
        char c;
        ssize_t got;
        while ((got = read(out, &c, 1)) == 1 && c != '\n') {
        }
        if (toFirstLine) *toFirstLine = std::chrono::duration<double>(Clock::now() - start).count();
        char buffer[4096];
        while (read(out, buffer, sizeof buffer) > 0) {
        }
        close(out);
        return Wait(pid) == 0 && got == 1;
    };
    if (!run(nullptr)) return state.SkipWithError("the headless run failed");  // the data folder exists
    for (auto _ : state) {
        double seconds = 0;
        if (!run(&seconds)) return state.SkipWithError("the headless run failed");
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ExecToFirstHeadlessFrame)
    ->ArgName("fresh")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

// The shared libraries loaded at exec (ldd's count), and whether FFmpeg's decoder or libcurl is
// among them.
void BM_SharedLibrariesAtExec(benchmark::State& state) {
    int libraries = 0, avcodec = 0, curl = 0;
    for (auto _ : state) {
        libraries = avcodec = curl = 0;
        std::string command = "ldd '" + Binary() + "' 2>/dev/null";
        FILE* ldd = popen(command.c_str(), "r");
        if (!ldd) return state.SkipWithError("ldd did not run");
        char line[1024];
        while (fgets(line, sizeof line, ldd)) {
            ++libraries;
            avcodec += std::string(line).find("libavcodec") != std::string::npos;
            curl += std::string(line).find("libcurl") != std::string::npos;
        }
        pclose(ldd);
    }
    state.counters["libraries"] = libraries;
    state.counters["libavcodec"] = avcodec;
    state.counters["libcurl"] = curl;
}
BENCHMARK(BM_SharedLibrariesAtExec)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

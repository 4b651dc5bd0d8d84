// SIGINT and SIGTERM end every kind of run promptly, the way a quit does, with status 128 + signal.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/RunGallop.h"

using namespace std::chrono_literals;

namespace {

struct SignalCase {
    std::string name;
    std::vector<std::string> args;  // after --headless --data-dir DIR
    std::string input;              // written to standard input, which then stays open
    int signal;
    bool outputGone = false;  // standard output and error lead to a pipe nobody reads any more
};

// Starts gallop, waits until it runs (its first output line, or the save file written at start),
// signals it and returns its exit status; -1 when it is still running 10 s later (then it is killed).
int SignalWhenRunning(const SignalCase& c, const TempDir& data) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> start = Hermetic({"--headless", "--data-dir", data.path()});
    start.insert(start.end(), c.args.begin(), c.args.end());
    start.insert(start.begin(), GALLOP_BINARY);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        if (c.outputGone) {
            // As a `| tee` that Ctrl+C ended first: every write fails with a broken pipe.
            int gone[2];
            if (pipe(gone) != 0) _exit(126);
            close(gone[0]);
            dup2(gone[1], 1);
            dup2(gone[1], 2);
            close(gone[1]);
        }
        close(in[1]);
        close(out[0]);
        std::vector<std::string> args = start;
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(GALLOP_BINARY, argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (!c.input.empty() && write(in[1], c.input.data(), c.input.size()) < 0) ADD_FAILURE() << "write";
    const bool printsFirst = c.input.find("print") != std::string::npos ||
                             std::find(c.args.begin(), c.args.end(), "--script") != c.args.end();
    if (printsFirst) {
        char ch = 0;
        while (read(out[0], &ch, 1) == 1 && ch != '\n') {
        }
    } else {
        for (int i = 0; i < 1000 && !std::filesystem::exists(data / "SavedGame.json"); ++i)
            std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(100ms);  // well inside the blocking read or the frame loop
    kill(pid, c.signal);
    int raw = 0;
    int status = -1;
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
        if (waitpid(pid, &raw, WNOHANG) == pid) {
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw) + 1000;  // killed: not ended
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    if (status == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, &raw, 0);
    }
    close(in[1]);
    close(out[0]);
    return status;
}

}  // namespace

TEST(SignalTest, EveryRunEndsPromptlyWithTheConventionalStatus) {
    TempDir scripts;
    std::ofstream(scripts / "long.script") << "print scene\nframes 100000000000\n";
    const SignalCase cases[] = {
        {"script file, SIGTERM", {"--script", scripts / "long.script"}, "", SIGTERM},
        {"script file, SIGINT", {"--script", scripts / "long.script"}, "", SIGINT},
        {"standard input running frames", {"--script", "-"}, "print scene\nframes 100000000000\n", SIGTERM},
        {"standard input waiting for a line", {"--script", "-"}, "print scene\n", SIGINT},
        {"timed run", {"--seconds", "100000"}, "", SIGTERM},
        {"timed run writing to a broken pipe", {"--seconds", "100000", "--verbose"}, "", SIGINT, true},
    };
    for (const SignalCase& c : cases) {
        TempDir data;
        EXPECT_EQ(SignalWhenRunning(c, data), 128 + c.signal) << c.name;
        // It quit as a quit does: the save on disk is whole and nothing half-written is left.
        EXPECT_TRUE(nlohmann::json::accept(std::ifstream(data / "SavedGame.json"))) << c.name;
        for (const auto& entry : std::filesystem::directory_iterator(data.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << c.name;
    }
}

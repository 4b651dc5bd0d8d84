/*
 * Starts the game binary in two ways. RunGallop goes through a shell with files for input and
 * output and returns once the process has ended, while GallopSession forks and keeps two pipes
 * open for a dialogue. Both put their arguments through Hermetic first. A session reads into a
 * buffer, so bytes past one line wait there for the next ReadLine.
 */
#include "support/RunGallop.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TestHttpServer.h"

namespace {
// Single quotes stop the shell from expanding anything. An inner quote closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

std::string NowhereUrl() {
    return "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/gameMeta.json";
}

std::vector<std::string> Hermetic(std::vector<std::string> args) {
    const bool named = std::find(args.begin(), args.end(), "--config-url") != args.end();
    if (named || (!args.empty() && args[0] == "tools")) return args;
    args.insert(args.begin(), {"--config-url", NowhereUrl()});
    return args;
}

TempDir::TempDir() {
    char tmpl[] = "/tmp/gallop-test-XXXXXX";
    path_ = mkdtemp(tmpl);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

GallopRun RunGallop(const std::vector<std::string>& args, const std::string& input,
                    const std::map<std::string, std::string>& env) {
    TempDir io;
    // The unnamed stream closes at the end of this statement, so the input is on file before the
    // shell opens it.
    std::ofstream(io / "in") << input;
    std::string cmd = "env";
    for (const auto& [k, v] : env) cmd.append(" ").append(k).append("=").append(Quote(v));
    cmd.append(" ").append(Quote(GALLOP_BINARY));
    for (const auto& a : Hermetic(args)) cmd.append(" ").append(Quote(a));
    cmd.append(" <").append(Quote(io / "in")).append(" >").append(Quote(io / "out"));
    cmd.append(" 2>").append(Quote(io / "err"));
    int raw = std::system(cmd.c_str());
    GallopRun run;
    // A run ended by a signal reports 128 plus the signal's number, as shells do: SIGSEGV, 11,
    // gives 139.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.out = Slurp(io / "out");
    run.err = Slurp(io / "err");
    return run;
}

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

GallopSession::GallopSession(const std::vector<std::string>& args,
                             const std::map<std::string, std::string>& env) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
    const std::vector<std::string> all = Hermetic(args);  // before the fork: it allocates
    pid_ = fork();
    if (pid_ == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        // If the child kept this write end of its own input, it would never see end of file when
        // Finish closes the parent's.
        close(toChild[1]);
        close(fromChild[0]);
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(GALLOP_BINARY));
        for (const auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(GALLOP_BINARY, argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stream flushes copied
        // from the parent.
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
}

GallopSession::~GallopSession() {
    Finish();
}

void GallopSession::Send(const std::string& line) {
    std::string data = line + "\n";
    if (write(in_, data.data(), data.size()) != static_cast<ssize_t>(data.size()))
        throw std::runtime_error("write failed");
}

nlohmann::json GallopSession::Ask(const std::string& command) {
    Send(command);
    for (std::string line;;) {
        line = ReadLine();
        if (line.empty()) return nlohmann::json();
        if (line.rfind("{\"", 0) == 0) return nlohmann::json::parse(line);
    }
}

std::string GallopSession::ReadLine() {
    for (;;) {
        // One read can bring several lines, so the buffer is searched first: "a\nb\n" gives "a"
        // now and "b" on the next call without reading.
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        char chunk[4096];
        ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) {
            // At the end of output an unfinished last line is handed out once; calls after that
            // return "".
            std::string rest = std::move(buffer_);
            buffer_.clear();
            return rest;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

int GallopSession::Finish() {
    // A second call, such as the destructor's after an explicit Finish, returns the stored status
    // and does not wait again.
    if (pid_ <= 0) return status_;
    if (in_ >= 0) close(in_);
    in_ = -1;
    int raw = 0;
    waitpid(pid_, &raw, 0);
    pid_ = -1;
    if (out_ >= 0) close(out_);
    out_ = -1;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return status_;
}

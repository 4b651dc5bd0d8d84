#pragma once
// Runs the real gallop executable with arguments, an environment and standard input, and collects
// what it printed. End-to-end tests use it with a fresh data folder each.
//
// Every run is hermetic: arguments without --config-url get NowhereUrl() in front, so no game a test
// starts ever talks to a config server that happens to run on this machine (make play's, on 8642).

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct GallopRun {
    int status = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// The address of a configuration document on a loopback port that nothing listens on.
std::string NowhereUrl();

// args with "--config-url NowhereUrl()" in front, unless they name a config URL or run a tool.
std::vector<std::string> Hermetic(std::vector<std::string> args);

GallopRun RunGallop(const std::vector<std::string>& args, const std::string& input = "",
                    const std::map<std::string, std::string>& env = {});

// A fresh temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A running gallop with its standard input and output attached, for scripts that decide as they go.
class GallopSession {
public:
    GallopSession(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {});
    ~GallopSession();  // closes its input and waits for it
    GallopSession(const GallopSession&) = delete;
    GallopSession& operator=(const GallopSession&) = delete;

    void Send(const std::string& line);  // one command; a newline is added
    std::string ReadLine();              // blocks until a whole line arrives ("" at end of output)
    nlohmann::json Ask(const std::string& command);  // the next JSON answer after it; null at the end
    int Finish();                                    // closes its input, waits, returns the exit status

private:
    int pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
    int status_ = -1;
};

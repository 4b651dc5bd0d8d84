#pragma once
// The scripted runner: one command a line, `#` starts a comment. A failing command stops the script
// with `script:LINE: reason` on the error stream and exit status 2. Subsystems add their own
// commands with AddCommand.

#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class GameObject;

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptRunner {
public:
    using Args = std::vector<std::string>;
    using Command = std::function<void(ScriptRunner&, const Args&)>;

    ScriptRunner(float dt, std::ostream& out, std::ostream& err);

    // Runs every line of `in`; flushes the output after each command. Returns the exit status:
    // 0 at the end or on `quit`, 2 on the first failing command.
    int Run(std::istream& in);
    int RunFile(const std::string& path);

    void AddCommand(std::string name, Command command);  // replaces a command of that name
    bool HasCommand(const std::string& name) const;

    // For commands: run frames, print a JSON line, find an object by path.
    void RunFrames(long count);
    void RunSeconds(double seconds);
    void PrintLine(const std::string& line);
    static GameObject* FindByPath(const std::string& path);  // throws ScriptError unless exactly one
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    // Asked before each line and each frame; true ends the run as a quit does (a signal).
    void SetStopCheck(std::function<bool()> stop) { stop_ = std::move(stop); }

private:
    void Execute(const std::string& line);
    bool Stopped() const;
    void RegisterBuiltins();

    float dt_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, Command> commands_;
    bool quit_ = false;
    std::function<bool()> stop_;
};

#pragma once
// The engine log. Lines go to stderr (unless echo is off; only from a level up when the terminal is
// quiet), to the log file when one is open (from a level up too: debug lines only when asked for),
// and into buffers that the scripted runner and the tests read back, every level. The consent gate
// switches logging off, as the device build does; the --keep-log flag keeps it on for development.
// The file takes its lines the switch notwithstanding. The log is a
// service of the engine context, the first made and the last torn down; a line written while there
// is no context (static initialisation, process exit) goes to stderr only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ServiceOwner;

// Debug: traces for whoever works on the game (whole documents, "got here" lines); Info: what the
// game did; Warning and Error: what went wrong.
enum class LogLevel { Debug, Info, Warning, Error };

// One entry of the log; a multi-line text stays one entry.
struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    // Writes a debug line.
    static void Debug(std::string_view text);
    // Writes an information line.
    static void Info(std::string_view text);
    // Writes a warning line.
    static void Warning(std::string_view text);
    // Writes an error line.
    static void Error(std::string_view text);

    // The script-logger switch: while off, lines are dropped entirely (unless keep-log is on).
    static void SetEnabled(bool enabled);
    // Whether the script-logger switch is on.
    static bool IsEnabled();
    // Keeps lines even while the switch is off (--keep-log).
    static void SetKeepLog(bool keep);
    // Copies each line to stderr as "[info] text"; on by default.
    static void SetEcho(bool echo);
    // The lowest level copied to stderr while echo is on (Info by default: every line).
    static void SetEchoLevel(LogLevel lowest);
    // Writes every line from now on to `path` as "[info] text", the file started afresh; false (and
    // no file) when it cannot be opened. An empty path closes the file.
    static bool OpenFile(const std::string& path);
    // The lowest level written to the file (Info by default: debug lines stay out).
    static void SetFileLevel(LogLevel lowest);

    // Lines written since the last take; the pending buffer is cleared.
    static std::vector<LogLine> TakeLines();
    // Every line kept since the last Clear (the oldest are dropped past a large cap).
    static const std::vector<LogLine>& Lines();
    // Drops both buffers and resets the switch to on and keep-log to off.
    static void Clear();
    // The log as the engine context holds it: switch on, echo on from Info, no file (from Info
    // when opened), no lines.
    static std::unique_ptr<ServiceOwner> MakeState();
};

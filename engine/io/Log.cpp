/*
 * Routes each log line to the log file, stderr and two in-memory buffers. The four level methods
 * all end in Write, which holds logMutex while it reads the switches and levels in the shared
 * LogState and delivers the line, so lines from different threads do not interleave. The setters
 * change that same state under the same mutex.
 */
#include "engine/io/Log.h"

#include <cstdio>
#include <mutex>

#include "engine/base/ServiceSlot.h"

namespace {
// Worker threads may log while the context lives, so the buffers are guarded. The guard is not
// state: it outlives every context.
std::mutex logMutex;
// A long windowed session must not grow the test buffer without end.
constexpr size_t keptCap = 100000;

struct LogState {
    bool enabled = true;
    bool keepLog = false;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
    std::FILE* file = nullptr;
    LogLevel fileLevel = LogLevel::Info;
    // Both buffers receive the same lines: TakeLines empties pending, while kept stays until Clear
    // or the cap trims it.
    std::vector<LogLine> pending;
    std::vector<LogLine> kept;

    LogState() = default;
    // The destructor closes file, so a copy would close the same stream twice.
    LogState(const LogState&) = delete;
    LogState& operator=(const LogState&) = delete;
    ~LogState() {
        if (file) std::fclose(file);
    }
};
LogState& LogSlot() {
    return ServiceSlot<LogState>::Get();
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

// The precision bounds the text because a string_view need not end in NUL. Flushing each line
// means a later crash of the process does not lose it.
void Print(std::FILE* to, LogLevel level, std::string_view text) {
    std::fprintf(to, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    std::fflush(to);
}

void Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(logMutex);
    // With no state there are no levels to consult, so even debug lines are printed here.
    if (!ServiceSlot<LogState>::Installed()) return Print(stderr, level, text);
    LogState& s = LogSlot();
    if (s.file && level >= s.fileLevel) Print(s.file, level, text);
    // Order matters: the file has had its line by now, and only stderr and the buffers obey the
    // switch.
    if (!s.enabled && !s.keepLog) return;
    if (s.echo && level >= s.echoLevel) Print(stderr, level, text);
    s.pending.push_back({level, std::string(text)});
    // Dropping half at once keeps the costly shift rare: at 100000 lines the oldest 50000 go, and
    // the next trim is 50000 lines away.
    if (s.kept.size() >= keptCap) s.kept.erase(s.kept.begin(), s.kept.begin() + keptCap / 2);
    s.kept.push_back({level, std::string(text)});
}
}  // namespace

std::unique_ptr<ServiceOwner> Log::MakeState() {
    return ServiceSlot<LogState>::Make();
}

void Log::Debug(std::string_view text) {
    Write(LogLevel::Debug, text);
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}

void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}

void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::SetEnabled(bool on) {
    std::lock_guard lock(logMutex);
    LogSlot().enabled = on;
}

bool Log::IsEnabled() {
    std::lock_guard lock(logMutex);
    return LogSlot().enabled;
}

void Log::SetKeepLog(bool keep) {
    std::lock_guard lock(logMutex);
    LogSlot().keepLog = keep;
}

void Log::SetEcho(bool on) {
    std::lock_guard lock(logMutex);
    LogSlot().echo = on;
}

void Log::SetEchoLevel(LogLevel lowest) {
    std::lock_guard lock(logMutex);
    LogSlot().echoLevel = lowest;
}

void Log::SetFileLevel(LogLevel lowest) {
    std::lock_guard lock(logMutex);
    LogSlot().fileLevel = lowest;
}

bool Log::OpenFile(const std::string& path) {
    std::lock_guard lock(logMutex);
    LogState& s = LogSlot();
    if (s.file) std::fclose(s.file);
    // The old stream is closed before this, so reopening the same path starts it afresh without
    // two streams on one file.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
    return s.file != nullptr;
}

std::vector<LogLine> Log::TakeLines() {
    std::lock_guard lock(logMutex);
    std::vector<LogLine> lines;
    lines.swap(LogSlot().pending);
    return lines;
}

const std::vector<LogLine>& Log::Lines() {
    return LogSlot().kept;
}

// Echo, both levels and an open file are left as they were.
void Log::Clear() {
    std::lock_guard lock(logMutex);
    LogState& s = LogSlot();
    s.pending.clear();
    s.kept.clear();
    s.enabled = true;
    s.keepLog = false;
}

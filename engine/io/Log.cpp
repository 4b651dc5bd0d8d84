#include "engine/io/Log.h"

#include <cstdio>
#include <mutex>

namespace {
// Tools with worker threads (the config server) log too, so the buffers are guarded.
std::mutex logMutex;
bool enabled = true;
bool keepLog = false;
bool echo = true;
LogLevel echoLevel = LogLevel::Info;
std::FILE* file = nullptr;
std::vector<LogLine> pending;
std::vector<LogLine> kept;
// A long windowed session must not grow the test buffer without end.
constexpr size_t keptCap = 100000;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(logMutex);
    if (file) {
        std::fprintf(file, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
        std::fflush(file);
    }
    if (!enabled && !keepLog) return;
    if (echo && level >= echoLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
        std::fflush(stderr);
    }
    pending.push_back({level, std::string(text)});
    if (kept.size() >= keptCap) kept.erase(kept.begin(), kept.begin() + keptCap / 2);
    kept.push_back({level, std::string(text)});
}
}  // namespace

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
    enabled = on;
}

bool Log::IsEnabled() {
    std::lock_guard lock(logMutex);
    return enabled;
}

void Log::SetKeepLog(bool keep) {
    std::lock_guard lock(logMutex);
    keepLog = keep;
}

void Log::SetEcho(bool on) {
    std::lock_guard lock(logMutex);
    echo = on;
}

void Log::SetEchoLevel(LogLevel lowest) {
    std::lock_guard lock(logMutex);
    echoLevel = lowest;
}

bool Log::OpenFile(const std::string& path) {
    std::lock_guard lock(logMutex);
    if (file) std::fclose(file);
    file = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
    return file != nullptr;
}

std::vector<LogLine> Log::TakeLines() {
    std::lock_guard lock(logMutex);
    std::vector<LogLine> lines;
    lines.swap(pending);
    return lines;
}

const std::vector<LogLine>& Log::Lines() {
    return kept;
}

void Log::Clear() {
    std::lock_guard lock(logMutex);
    pending.clear();
    kept.clear();
    enabled = true;
    keepLog = false;
}

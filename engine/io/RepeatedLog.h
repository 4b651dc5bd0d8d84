#pragma once
// One kind of log line that may come again and again while a failure lasts (an ad the SDK retries
// every few seconds while the device is offline). The first line is written as it comes; the same
// text again is counted, and the count is written at the 2nd, 4th, 8th... time, so a failure of any
// length adds a handful of lines. Another text, or Reset when the failure is over, starts afresh.

#include <cstdint>
#include <string>

#include "engine/io/Log.h"

class RepeatedLog {
public:
    explicit RepeatedLog(LogLevel level = LogLevel::Info) : level_(level) {}

    // Writes `text`, or counts it when it repeats the last one.
    void Write(const std::string& text);
    // The failure is over: the next line is written in full.
    void Reset();

private:
    LogLevel level_;
    std::string last_;
    uint64_t times_ = 0;  // how often last_ came
};

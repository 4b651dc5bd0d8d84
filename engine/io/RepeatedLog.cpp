/*
 * Thins out a run of equal log lines by comparing each text with the last one and counting the
 * matches.
 */
#include "engine/io/RepeatedLog.h"

namespace {
void WriteAt(LogLevel level, const std::string& text) {
    switch (level) {
        case LogLevel::Debug:
            return Log::Debug(text);
        case LogLevel::Info:
            return Log::Info(text);
        case LogLevel::Warning:
            return Log::Warning(text);
        case LogLevel::Error:
            return Log::Error(text);
    }
}
}  // namespace

void RepeatedLog::Write(const std::string& text) {
    // The count is tested as well as the text: after Reset last_ is empty, and an empty text would
    // otherwise pass for a repeat.
    if (times_ == 0 || text != last_) {
        last_ = text;
        times_ = 1;
        return WriteAt(level_, text);
    }
    ++times_;
    // A power of two shares no bit with the number below it: 4 & 3 is 0 and is written, 6 & 5 is 4
    // and is only counted.
    if ((times_ & (times_ - 1)) == 0)
        WriteAt(level_, text + " (" + std::to_string(times_) + " times so far)");
}

void RepeatedLog::Reset() {
    last_.clear();
    times_ = 0;
}

#pragma once
// Where a handler was added: the file and line of the call, taken as a defaulted argument
// (`AddedAt addedAt = {}`), so a log line can say which handler failed without anyone naming it.
// The compiler builtins stand in for std::source_location, which not every compiler we build with has.

struct AddedAt {
    const char* file;
    unsigned line;

    AddedAt(const char* callerFile = __builtin_FILE(), unsigned callerLine = __builtin_LINE())
        : file(callerFile), line(callerLine) {}
};

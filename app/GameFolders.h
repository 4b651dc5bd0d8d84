#pragma once
// The folders a run stands on, checked once at start-up so a bad one ends the run with one clear
// message instead of an abort deep inside: the data folder (made absolute, created, writable, our
// stale temporary files removed) and the asset folder with its settings.

#include <stdexcept>
#include <string>

#include "app/CommandLine.h"

class GameFolders {
public:
    // What went wrong, and the exit status: 2 when a flag's value is at fault, else 1.
    class Error : public std::runtime_error {
    public:
        Error(int status, const std::string& message) : std::runtime_error(message), status(status) {}
        int status;
    };

    // Fixes the data folder as an absolute path and loads the settings; throws Error.
    static void Prepare(const CommandLine& cl);
};

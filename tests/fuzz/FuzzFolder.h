#pragma once
// A scratch folder for a fuzz target's files, in memory when the system has /dev/shm.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& FuzzFolder() {
    // Never destroyed: the exit handler that removes the folder still needs its name.
    static const std::string* folder = [] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        auto* path = new std::string(base + "/gallop-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(*path);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(FuzzFolder(), ec);
        });
        return path;
    }();
    return *folder;
}

// Removes everything the last input left in the folder.
inline void EmptyFuzzFolder() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(FuzzFolder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

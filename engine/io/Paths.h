#pragma once
// Path text operations. Forward slashes only: the game runs on Linux and Android.

#include <optional>
#include <string>
#include <string_view>

class Path {
public:
    // Joins a and b with exactly one '/'; a rooted b replaces a, an empty a gives b.
    static std::string Combine(std::string_view a, std::string_view b);
    // The part after the last '/'.
    static std::string FileName(std::string_view path);
    // The part before the last '/' ("" when there is none, "/" for a file at the root).
    static std::string DirectoryName(std::string_view path);
    // True for a single, harmless file name: non-empty, not "." or "..", no '/', '\\' or control
    // characters, at most 200 bytes. Keeps downloaded names inside the data folder.
    static bool IsPlainFileName(std::string_view name);
    // folder combined with stored, normalised lexically; nullopt unless the result lies inside folder.
    static std::optional<std::string> ResolveInside(std::string_view folder, std::string_view stored);
};

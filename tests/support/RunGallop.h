#pragma once
// Runs the real gallop executable with arguments, an environment and standard input, and collects
// what it printed. End-to-end tests use it with a fresh data folder each.

#include <map>
#include <string>
#include <vector>

struct GallopRun {
    int status = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

GallopRun RunGallop(const std::vector<std::string>& args, const std::string& input = "",
                    const std::map<std::string, std::string>& env = {});

// A fresh temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

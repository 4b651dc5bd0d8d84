#pragma once
// Finds and loads the video plug-in (gallop-video.so) the first time a video opens: beside the
// executable, else in the folder above it (tests and benchmarks sit one folder below the game in a
// build). A missing or mismatched plug-in makes video playback unavailable, said once in the log.

#include <string>

struct GallopVideoApi;

class VideoPlugin {
public:
    // The loaded plug-in's table, loading it on the first call; null when video is unavailable.
    static const GallopVideoApi* Api();
    // Whether Api() finds a plug-in (loads it if not yet tried).
    static bool Available() { return Api() != nullptr; }
    // Loads the plug-in file at `path`; null and the reason in *error when it is missing or unusable.
    static const GallopVideoApi* Load(const std::string& path, std::string* error);
    // Tests: the next Api() call loads from `path` instead of searching ("" searches again).
    static void SetPathForTests(std::string path);
};

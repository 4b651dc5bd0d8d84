#pragma once
// The command line of the gallop executable.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct CommandLine {
    // The ranges a run accepts: at most 10^12 frames, whatever the step (--dt, --seconds, `wait`).
    static constexpr float minDt = 0.0001f;
    static constexpr float maxSeconds = 1e8f;
    static constexpr double maxFrames = 1e12;
    // --window-size: each side from a small phone's to a large monitor's.
    static constexpr int minWindowSide = 160;
    static constexpr int maxWindowSide = 8192;

    bool help = false;
    bool version = false;
    bool headless = false;
    bool keepLog = false;
    bool verbose = false;          // the terminal shows every log line, not only warnings and errors
    bool autoplay = false;         // the autopilot plays
    int levels = 0;                // --autoplay ends after finishing this many levels (0: rides on)
    bool offline = false;          // the device starts with no network
    std::string dataDir;           // empty: the platform's default
    std::string configUrl;         // empty: the setting
    float dt = 1.0f / 60.0f;       // headless time step, seconds
    bool dtGiven = false;          // --dt named: a window steps by it too (scripted window runs)
    std::optional<uint32_t> seed;  // reproducible random numbers
    std::string script;            // "-" reads standard input
    std::optional<float> seconds;  // run this long, then quit
    std::string screenshot;        // window: write the last frame here as PNG
    long benchFrames = 0;          // window: play a level this many frames, print frame times
    int windowWidth = 1280;        // --window-size: the window's (or the headless screen's) size
    int windowHeight = 720;
    std::vector<std::string> tool;  // `gallop tools NAME ARGS...`

    // Parses argv; throws UsageError with a message for the user on unknown flags and bad values.
    static CommandLine Parse(int argc, const char* const* argv);
    static std::string HelpText();
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

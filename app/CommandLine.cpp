/*
 * Turns the program's arguments into a filled CommandLine, or throws a UsageError at the first one
 * it cannot accept. Parse walks the arguments from left to right, and an option that takes a value
 * pulls in the next argument and moves the index past it. Numbers must use up their whole text and
 * lie in range before Parse returns. A repeated option overwrites the earlier value, so the last
 * one counts. Nothing is started here; the disk is touched only to see whether a script path is a
 * folder.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// A number of seconds in [low, high]; the same range keeps every count of frames derived from it
// (seconds / dt) far inside a 64-bit integer.
float ParseSeconds(const std::string& flag, const std::string& text, const std::string& expected, float low,
                   float high, bool lowIncluded) {
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    // An empty text needs its own test, because strtof then leaves end on the terminator as if all
    // had been read. "1.5s" leaves it on the s. strtof also accepts "nan" and "inf"; a NaN would
    // slip through the range comparisons, so isfinite has to catch it.
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value > high || value < low ||
        (!lowIncluded && value == low))
        throw UsageError(flag + ": expected " + expected + ", got '" + text + "'");
    return value;
}

// "WxH" with both sides whole numbers in [minWindowSide, maxWindowSide].
void ParseWindowSize(const std::string& text, int& width, int& height) {
    // Throws on every call, so the code after a call to it can rely on the tested condition.
    auto fail = [&] {
        throw UsageError("--window-size: expected WIDTHxHEIGHT, each from " +
                         std::to_string(CommandLine::minWindowSide) + " to " +
                         std::to_string(CommandLine::maxWindowSide) + " pixels (e.g. 720x1280), got '" +
                         text + "'");
    };
    size_t x = text.find('x');
    if (x == std::string::npos) fail();
    // Reads the characters from `from` up to `to` in place. In "720x1280" the x is at 3, so the
    // sides are 0 to 3 and 4 to 8.
    auto side = [&](size_t from, size_t to) {
        int v = 0;
        auto [end, ec] = std::from_chars(text.data() + from, text.data() + to, v);
        // The end must match exactly, which refuses "720x1280px" and a second x, as in
        // "720x12x80". from_chars skips no leading spaces either.
        if (from == to || ec != std::errc() || end != text.data() + to || v < CommandLine::minWindowSide ||
            v > CommandLine::maxWindowSide)
            fail();
        return v;
    };
    // Width is already written when a bad height throws; that does no harm, as Parse then never
    // returns the object it was filling.
    width = side(0, x);
    height = side(x + 1, text.size());
}

}  // namespace

CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    CommandLine cl;
    // Leaves out argv[0], the program's name, so argc must be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Counts only as the first argument. What follows is handed over unread, so a tool's own
    // options are not checked against the list below.
    if (!args.empty() && args[0] == "tools") {
        cl.tool.assign(args.begin() + 1, args.end());
        if (cl.tool.empty()) throw UsageError("tools: name a tool (see --help)");
        return cl;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound to the flag before value() moves i on, so the messages below still name the flag
        // and not its value.
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like: in "--data-dir --headless" the folder is
        // "--headless". The reference points into args and holds until Parse returns.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + ": expects a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h")
            cl.help = true;
        else if (a == "--version")
            cl.version = true;
        else if (a == "--headless")
            cl.headless = true;
        else if (a == "--keep-log")
            cl.keepLog = true;
        else if (a == "--verbose")
            cl.verbose = true;
        else if (a == "--autoplay")
            cl.autoplay = true;
        else if (a == "--offline")
            cl.offline = true;
        else if (a == "--data-dir") {
            cl.dataDir = value();
            // An empty field means the default, so an empty value given on purpose would be
            // mistaken for no option at all.
            if (cl.dataDir.empty()) throw UsageError("--data-dir: expects a folder");
        } else if (a == "--config-url") {
            cl.configUrl = value();
            if (cl.configUrl.empty()) throw UsageError("--config-url: expects an address");
        } else if (a == "--dt") {
            cl.dt = ParseSeconds(a, value(), "a time step from 0.0001 to 1 seconds", minDt, 1.0f, true);
            // Kept apart from dt, because a given 1/60 could not be told from the default.
            cl.dtGiven = true;
        } else if (a == "--seconds") {
            // Zero is a valid length; the optional keeps it distinct from no limit.
            cl.seconds = ParseSeconds(a, value(), "seconds from 0 to 100000000", 0, maxSeconds, true);
        } else if (a == "--script") {
            cl.script = value();
            if (cl.script.empty()) throw UsageError("--script: expects a file, or - for standard input");
            // Reading a folder gives no line and no error: it would "run" as an empty script.
            std::error_code ec;
            // The overload with ec does not throw. A path that does not exist gives false and
            // passes, leaving that failure to whoever opens the script.
            if (std::filesystem::is_directory(cl.script, ec))
                throw UsageError("--script: " + cl.script + " is a folder, not a script");
        } else if (a == "--screenshot") {
            cl.screenshot = value();
            if (cl.screenshot.empty()) throw UsageError("--screenshot: expects a file");
        } else if (a == "--window-size") {
            ParseWindowSize(value(), cl.windowWidth, cl.windowHeight);
        } else if (a == "--bench-frames") {
            const std::string& text = value();
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), cl.benchFrames);
            // The lower bound of 1 keeps 0 free to mean that no benchmark was asked for. The
            // number is written straight into the field, but a value out of range throws before
            // anyone can use it.
            if (ec != std::errc() || end != text.data() + text.size() || cl.benchFrames < 1 ||
                cl.benchFrames > 1000000)
                throw UsageError("--bench-frames: expected a number of frames from 1 to 1000000, got '" +
                                 text + "'");
        } else if (a == "--levels") {
            const std::string& text = value();
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), cl.levels);
            // Accepted without --autoplay too; the run looks at it only when both are given.
            if (ec != std::errc() || end != text.data() + text.size() || cl.levels < 1 || cl.levels > 1000)
                throw UsageError("--levels: expected a number of levels from 1 to 1000, got '" + text + "'");
        } else if (a == "--seed") {
            const std::string& text = value();
            uint32_t seed = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
            // With an unsigned type from_chars refuses a minus sign, and 4294967296 comes back as
            // out of range instead of wrapping to 0.
            if (ec != std::errc() || end != text.data() + text.size())
                throw UsageError("--seed: expected a whole number from 0 to 4294967295, got '" + text + "'");
            // Stored only after the check, so a seed of 0 still differs from no seed.
            cl.seed = seed;
        } else {
            // Bare words end here as well, including "tools" anywhere but in first place.
            throw UsageError("unknown option '" + a + "' (see --help)");
        }
    }
    return cl;
}

// A raw string, printed just as it is laid out. The defaults in it, such as 0.016667 and 1280x720,
// are typed by hand and must be changed along with the fields of CommandLine. The text may not
// contain a closing bracket directly followed by a double quote, which would end the literal.
std::string CommandLine::HelpText() {
    return R"(Usage: gallop [options]
       gallop tools NAME [ARGS...]

Options:
  --headless          run without a window or sound, with a fixed time step
  --data-dir DIR      folder for the save file, preferences and downloads
                      (default: $GALLOP_DATA_DIR, else $XDG_DATA_HOME/gallop)
  --config-url URL    address of the remote configuration document
  --dt SECONDS        time step (default 0.016667, i.e. 60 frames a second); a window
                      measures its frames unless --dt is given
  --seed N            seed the random numbers for a reproducible run
  --script FILE       run the commands of FILE (- reads standard input, one command a line)
  --autoplay          the autopilot rides, narrating each step on standard output
  --levels N          with --autoplay: end once the autopilot has finished N levels, with a
                      summary (default: ride on until --seconds or Ctrl+C)
  --seconds S         run S seconds, then quit
  --keep-log          keep the log on after the consent screen switches it off
  --verbose           print every log line on the terminal, debug lines included, and put
                      the debug lines in gallop.log too (otherwise the terminal shows warnings
                      and errors only, and the data folder's gallop.log every line but debug)
  --screenshot FILE   window: after the run, write the last frame as PNG
  --window-size WxH   the window's size in pixels (default 1280x720; e.g. 720x1280 for
                      portrait); headless runs lay the screens out at this size too
  --bench-frames N    window: ride a level for N frames, print frame-time statistics
  --offline           start with the device unable to reach any network
  --version           print the version and exit
  --help              print this text and exit

Tools:
  export-meta [--project DIR] [--data-dir DIR]
                      write the built-in configuration document to
                      DIR/Assets/Resources/gameMeta.json (DIR: the authoring project,
                      default the current folder; missing folders are made) and a
                      copy <product>_Meta.json in the data folder
  check-url URL       print whether URL answers a HEAD request (true: exit 0, false: exit 1)
)";
}

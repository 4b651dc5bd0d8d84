// How the executable starts and fails to start: bad folders and settings give one clear message and a
// non-zero exit, never an abort; the data folder is made absolute once.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/RunGallop.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Starts the game against folders and settings prepared on disk and checks how it ends, what it
// logs and which files remain. The failing starts are a table of FailCase rows, each run once with
// its own options and environment. In those rows a bad command-line option gives status 2, and a
// bad environment variable or settings file gives 1. The other tests start normally and use the
// printed log to see which folder was used and what was cleaned up.
struct FailCase {
    std::string name;
    std::vector<std::string> args;  // after --headless
    std::map<std::string, std::string> env;
    int status;
    std::string message;
};

}  // namespace

TEST(StartUpTest, BadFoldersAndSettingsEndWithOneMessageNeverAnAbort) {
    TempDir dir;
    std::ofstream(dir / "plain") << "a file, not a folder";
    std::filesystem::create_directories(dir / "assets/config");
    // JSON cut off after the colon, so the file exists but cannot be parsed.
    std::ofstream(dir / "assets/config/settings.json") << "{\"productName\": ";
    std::filesystem::create_directories(dir / "script.d");
    const std::string data = dir / "data";
    const std::string script = dir / "quit.script";
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before a run reads it.
    std::ofstream(script) << "quit\n";
    const FailCase cases[] = {
        {"data dir is a file", {"--data-dir", dir / "plain"}, {}, 2, "data folder"},
        {"data dir is /dev/null", {"--data-dir", "/dev/null"}, {}, 2, "/dev/null"},
        // Even root cannot create a folder there.
        {"data dir cannot be created", {"--data-dir", "/proc/gallop-none/data"}, {}, 2, "/proc/gallop-none"},
        {"GALLOP_DATA_DIR is a file", {}, {{"GALLOP_DATA_DIR", dir / "plain"}}, 1, "$GALLOP_DATA_DIR"},
        {"GALLOP_ASSET_DIR missing",
         {"--data-dir", data},
         {{"GALLOP_ASSET_DIR", dir / "none"}},
         1,
         "asset folder " + (dir / "none")},
        {"settings broken",
         {"--data-dir", data},
         {{"GALLOP_ASSET_DIR", dir / "assets"}},
         1,
         "assets/config/settings.json"},
        {"no home",
         {},
         {{"HOME", ""}, {"XDG_DATA_HOME", ""}, {"GALLOP_DATA_DIR", ""}},
         1,
         "no data folder: set HOME"},
        {"script is a folder", {"--data-dir", data, "--script", dir / "script.d"}, {}, 2, "is a folder"},
    };
    for (const FailCase& c : cases) {
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Rows without a script of their own get the one that quits, so a start that wrongly
        // succeeds ends at once with status 0 and fails the check instead of running on.
        if (std::find(args.begin(), args.end(), "--script") == args.end())
            args.insert(args.end(), {"--script", script});
        GallopRun run = RunGallop(args, "", c.env);
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message)) << c.name;
        // The GNU C++ runtime prints these words when an exception goes uncaught.
        EXPECT_THAT(run.err, Not(HasSubstr("terminate called"))) << c.name;
        // One newline at most: the message must not be followed by a second one.
        EXPECT_LE(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << "\n" << run.err;
    }
}

TEST(StartUpTest, ARelativeDataFolderIsMadeAbsoluteOnce) {
    TempDir dir;
    const auto previous = std::filesystem::current_path();
    // The child process inherits this folder, and the relative paths below are resolved against
    // it.
    std::filesystem::current_path(dir.path());
    const std::string script = "print log\nquit\n";
    // The second start of each loads the file the first one wrote.
    GallopRun flag, env;
    // Each pass overwrites the results, so the checks see only the second start. The option and
    // the variable lead to different folders, so neither run loads the other's save.
    for (int start = 0; start < 2; ++start) {
        flag = RunGallop({"--headless", "--keep-log", "--data-dir", "data", "--script", "-"}, script);
        // The path must come out as plain `env`, with the `./` and `other/..` steps folded away,
        // although this test never creates `other`.
        env = RunGallop({"--headless", "--keep-log", "--script", "-"}, script,
                        {{"GALLOP_DATA_DIR", "./other/../env"}});
    }
    // Put back before the first ASSERT, which would leave the test early and keep later tests in a
    // folder that is about to be removed.
    std::filesystem::current_path(previous);
    ASSERT_EQ(flag.status, 0) << flag.err;
    ASSERT_EQ(env.status, 0) << env.err;
    EXPECT_THAT(flag.out,
                HasSubstr("Game save file successfully loaded from: " + (dir / "data/SavedGame.json")));
    EXPECT_THAT(env.out,
                HasSubstr("Game save file successfully loaded from: " + (dir / "env/SavedGame.json")));
}

TEST(StartUpTest, StaleTemporaryFilesOfOurNamingAreRemovedAtStart) {
    TempDir data;
    // The pattern is a leading dot, a file name, `.tmp-` and six letters or digits; the name may
    // contain a space.
    const std::vector<std::string> stale = {".SavedGame.json.tmp-ab12CD", ".prefs.json.tmp-Zz9900",
                                            ".Desert Rally.mp4.tmp-q1w2e3"};
    // Each of these misses the pattern somewhere: no leading dot, no `.tmp-` part, or, for
    // `short`, five characters at the end instead of six.
    const std::vector<std::string> others = {"notes.tmp-123456", ".hidden", "SavedGame.json.bad",
                                             ".prefs.json.tmp-short", "x.tmp-abcdef"};
    for (const auto& name : stale) std::ofstream(data / name) << std::string(500 * 1024, 'x');
    for (const auto& name : others) std::ofstream(data / name) << "not ours";
    GallopRun run = RunGallop({"--headless", "--keep-log", "--data-dir", data.path(), "--script", "-"},
                              "print log\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(data / name)) << name;
    for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(data / name)) << name;
    // The 3 is the length of `stale` and has to change with that list.
    EXPECT_THAT(run.out, HasSubstr("Removed 3 stale temporary files from " + data.path()));
}

// `--autoplay` from a first start: consent, the menus, a ride, Home, and back through the menus to
// the level the ride opened.
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/RunGallop.h"
#include "support/TestHttpServer.h"

using ::testing::HasSubstr;

namespace {
// The narration's lines in order, without their time stamps.
std::vector<std::string> Steps(const std::string& out) {
    std::vector<std::string> steps;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (auto close = line.find("] "); close != std::string::npos) steps.push_back(line.substr(close + 2));
    return steps;
}

size_t IndexOf(const std::vector<std::string>& steps, const std::string& prefix, size_t from = 0) {
    for (size_t i = from; i < steps.size(); ++i)
        if (steps[i].starts_with(prefix)) return i;
    return steps.size();
}
}  // namespace

TEST(AutoplayTest, AFirstStartPlaysThroughTheMenusIntoTheSecondLevel) {
    TempDir data;
    GallopRun run =
        RunGallop({"--headless", "--autoplay", "--seconds", "70", "--data-dir", data.path(), "--config-url",
                   "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/gameMeta.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto steps = Steps(run.out);
    // Each step comes after the one before it.
    size_t at = 0;
    for (const char* step :
         {"consent panel: accepted", "scene MainMenu", "main menu: Play", "horse selection: ",
          "mode selection: Play", "level selection (coins 5): level 01 selected", "level selection: Play",
          "level started: Level0", "finish line crossed", "button HomeButton pressed", "scene MainMenu",
          "horse selection: Next", "level selection (coins 5): level 02 selected", "level started: Level1"}) {
        size_t found = IndexOf(steps, step, at);
        ASSERT_LT(found, steps.size()) << "missing after step " << at << ": " << step << "\n" << run.out;
        at = found + 1;
    }
    EXPECT_THAT(run.out, ::testing::Not(HasSubstr("could not be pressed")));
}

// What headless `make play` runs: one level from a first start, then a summary and the end of the
// run. The terminal has the start line only; the log file has everything, the save's text included.
TEST(AutoplayTest, OneLevelEndsTheRunWithASummaryAndAQuietTerminal) {
    TempDir data;
    GallopRun run =
        RunGallop({"--headless", "--autoplay", "--levels", "1", "--seconds", "600", "--data-dir", data.path(),
                   "--config-url",
                   "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/gameMeta.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto steps = Steps(run.out);
    ASSERT_FALSE(steps.empty());
    EXPECT_THAT(run.out, HasSubstr("\nsummary: 1 of 1 level finished in "));
    EXPECT_THAT(run.out, HasSubstr("; last Level0: coins "));
    EXPECT_EQ(IndexOf(steps, "level started: Level1"), steps.size()) << "ended after the first level";

    EXPECT_THAT(run.err, HasSubstr("gallop "));
    EXPECT_THAT(run.err, HasSubstr("headless, data in " + data.path()));
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr("[info]"))) << run.err;
    EXPECT_LE(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    std::stringstream log;
    log << std::ifstream(data / "gallop.log").rdbuf();
    EXPECT_THAT(log.str(), HasSubstr("\"hashOfSaveData\""));
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr("hashOfSaveData")));
}

TEST(AutoplayTest, VerbosePrintsEveryLineOnTheTerminal) {
    TempDir data;
    GallopRun run =
        RunGallop({"--headless", "--verbose", "--seconds", "1", "--data-dir", data.path(), "--config-url",
                   "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/x.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("[info] {"));
    EXPECT_THAT(run.err, HasSubstr("\"hashOfSaveData\""));
}

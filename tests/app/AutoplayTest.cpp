// `--autoplay` from a first start: consent, the menus, a ride, Home, and back through the menus to
// the level the ride opened.
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/io/File.h"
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

std::string UnusedConfigUrl() {
    return "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/gameMeta.json";
}

// The totals of every complete panel narrated, in order.
std::vector<int> TotalsShown(const std::vector<std::string>& steps) {
    static const std::regex panel(R"(^panel completePanel: coins \d+, reward \d+, total (\d+)$)");
    std::vector<int> totals;
    std::smatch m;
    for (const std::string& s : steps)
        if (std::regex_match(s, m, panel)) totals.push_back(std::stoi(m[1]));
    return totals;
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
    const std::vector<int> totals = TotalsShown(steps);
    ASSERT_FALSE(totals.empty()) << run.out;
    // The first level's total is in the wallet when the menus come round again.
    const std::string paid =
        "level selection (coins " + std::to_string(5 + totals[0]) + "): level 02 selected";
    // Each step comes after the one before it.
    size_t at = 0;
    for (const std::string& step :
         {std::string("consent panel: accepted"), std::string("scene MainMenu"),
          std::string("main menu: Play"), std::string("horse selection: "),
          std::string("mode selection: Play"), std::string("level selection (coins 5): level 01 selected"),
          std::string("level selection: Play"), std::string("level started: Level0"),
          std::string("finish line crossed"), std::string("button HomeButton pressed"),
          std::string("scene MainMenu"), std::string("horse selection: Next"), paid,
          std::string("level started: Level1")}) {
        size_t found = IndexOf(steps, step, at);
        ASSERT_LT(found, steps.size()) << "missing after step " << at << ": " << step << "\n" << run.out;
        at = found + 1;
    }
    EXPECT_THAT(run.out, ::testing::Not(HasSubstr("could not be pressed")));
}

// From the consent panel to the eighth level and on: the saved balance is the first start's 5 plus
// every total a complete panel showed, each paid once.
TEST(AutoplayTest, APlaythroughToTheLastLevelSavesEveryTotalItWasShownOnce) {
    TempDir data;
    GallopRun run = RunGallop({"--headless", "--autoplay", "--seconds", "600", "--seed", "3", "--data-dir",
                               data.path(), "--config-url", UnusedConfigUrl()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto steps = Steps(run.out);
    ASSERT_LT(IndexOf(steps, "level started: Level7"), steps.size()) << run.out;
    const std::vector<int> totals = TotalsShown(steps);
    ASSERT_GE(totals.size(), 8u) << run.out;
    int sum = 0;
    for (int t : totals) sum += t;
    const auto save = nlohmann::json::parse(File::ReadAllText(data / "SavedGame.json"));
    EXPECT_EQ(save["Coins"], 5 + sum) << run.out;
}

// What headless `make play` runs: one level from a first start, then a summary and the end of the
// run. The terminal has the start line only; the log file has every line but the debug ones (the
// save's whole text among them).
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
    EXPECT_THAT(log.str(), HasSubstr("[info] Failed to download main JSON file: "));
    EXPECT_THAT(log.str(), ::testing::Not(HasSubstr("hashOfSaveData")));
    EXPECT_THAT(log.str(), ::testing::Not(HasSubstr("Unlock New Level")));
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr("hashOfSaveData")));
}

TEST(AutoplayTest, VerbosePrintsEveryLineOnTheTerminalAndPutsTheDebugLinesInTheFile) {
    TempDir data;
    GallopRun run =
        RunGallop({"--headless", "--verbose", "--seconds", "1", "--data-dir", data.path(), "--config-url",
                   "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/x.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("[debug] {"));
    EXPECT_THAT(run.err, HasSubstr("\"hashOfSaveData\""));
    std::stringstream log;
    log << std::ifstream(data / "gallop.log").rdbuf();
    EXPECT_THAT(log.str(), HasSubstr("[debug] {"));
}

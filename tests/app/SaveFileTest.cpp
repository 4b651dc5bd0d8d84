// The save file across runs of the real game: written on first start, verified on the next,
// reset when edited by hand, never a crash on garbage.
#include <gmock/gmock.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "support/RunGallop.h"

using nlohmann::ordered_json;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Runs the real game several times on one data folder and compares what it prints with the save
// file it leaves there. RunOnce is one complete start and quit, and Read and Edit touch the file
// only between runs. The log tells a normal load from a reset, which is recognised by this line.
const char* kResetLine = "Save file modification detected, Resetting your progress !";

// Runs the game once on `data` and returns what `print save` and `print log` printed.
struct Start {
    // Stays null when the run printed nothing.
    ordered_json save;
    std::string log;
    int status;
};

// The config address is on the local machine, so no outside server can affect the result. The save
// is printed before the log, and the two lines are read back in that order.
Start RunOnce(const TempDir& data) {
    GallopRun run = RunGallop({"--headless", "--keep-log", "--config-url", "http://127.0.0.1:9/none.json",
                               "--data-dir", data.path(), "--script", "-"},
                              "frames 2\nprint save\nprint log\nquit\n");
    Start s{ordered_json(), "", run.status};
    std::istringstream out(run.out);
    std::string saveLine, logLine;
    std::getline(out, saveLine);
    std::getline(out, logLine);
    // Parsing an empty line would throw and hide the exit status that explains the failure.
    if (!saveLine.empty()) s.save = ordered_json::parse(saveLine);
    s.log = logLine;
    return s;
}

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads the whole file before opening it for writing, which empties it. ordered_json keeps the
// keys in their order, so only the changed field and perhaps the spacing differ.
void Edit(const std::string& path, const std::function<void(ordered_json&)>& change) {
    ordered_json doc = ordered_json::parse(Read(path));
    change(doc);
    std::ofstream(path) << doc.dump(4);
}

}  // namespace

TEST(SaveFileTest, FirstStartWritesTheDefaultsAndASecondStartLoadsThemWithoutReset) {
    TempDir data;
    Start first = RunOnce(data);
    ASSERT_EQ(first.status, 0);
    ordered_json file = ordered_json::parse(Read(data / "SavedGame.json"));
    EXPECT_EQ(file["Coins"], 5);
    EXPECT_EQ(file["Level"], 1);
    // regex_match needs the entire string to fit: exactly 64 lowercase hex digits.
    EXPECT_TRUE(std::regex_match(file["hashOfSaveData"].get<std::string>(), std::regex("[0-9a-f]{64}")));
    EXPECT_EQ(first.save["hashOfSaveData"], file["hashOfSaveData"]);
    EXPECT_THAT(first.log, Not(HasSubstr(kResetLine)));

    Start second = RunOnce(data);
    EXPECT_THAT(second.log,
                HasSubstr("Game save file successfully loaded from: " + (data / "SavedGame.json")));
    EXPECT_THAT(second.log, Not(HasSubstr(kResetLine)));
}

TEST(SaveFileTest, HandEditsResetExceptTheFieldsTheHashLeavesOut) {
    // The rows that must not reset also show that rewriting the file through Edit does not by
    // itself count as a modification.
    struct Case {
        const char* what;
        std::function<void(ordered_json&)> edit;
        bool resets;
    } cases[] = {
        {"Coins", [](ordered_json& d) { d["Coins"] = 99999; }, true},
        {"MusicVolume", [](ordered_json& d) { d["MusicVolume"] = 0.25; }, false},
        {"selectedTexture", [](ordered_json& d) { d["selectedTexture"] = 3; }, false},
    };
    for (const Case& c : cases) {
        TempDir data;
        ASSERT_EQ(RunOnce(data).status, 0);
        Edit(data / "SavedGame.json", c.edit);
        Start next = RunOnce(data);
        EXPECT_EQ(next.log.find(kResetLine) != std::string::npos, c.resets) << c.what;
        if (c.resets) {
            // Back to the starting 5, not the 99999 written by hand.
            EXPECT_EQ(next.save["Coins"], 5) << c.what;
        }
    }
}

TEST(SaveFileTest, ASaveFileOfRandomBytesIsKeptAsideAndTheGameStartsFresh) {
    TempDir data;
    std::string garbage;
    // A fixed sequence, so a failure can be repeated: 13, 252, 235 and so on. 7919 is odd, so each
    // of the 256 byte values turns up, 16 times over the 4096 bytes.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
    std::ofstream(data / "SavedGame.json", std::ios::binary) << garbage;
    Start s = RunOnce(data);
    ASSERT_EQ(s.status, 0);
    EXPECT_THAT(s.log, HasSubstr(kResetLine));
    EXPECT_EQ(s.save["Coins"], 5);
    EXPECT_EQ(Read(data / "SavedGame.json.bad"), garbage);
    // One more start reports no reset, so the fresh save has taken the place of the garbage.
    EXPECT_EQ(RunOnce(data).log.find(kResetLine), std::string::npos);
}

// The real game on a data folder that fills up or turns read-only under it, as a phone's storage
// does: the level still finishes, a returning player still leaves the consent screen, a saving button
// still leaves the game running, and the player is told in a note. The folder is a small tmpfs of the
// test's own; where the system does not allow mounting one, the tests skip and say so.
#include <gmock/gmock.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/io/File.h"
#include "support/JsonLines.h"
#include "support/RunGallop.h"
#include "support/SmallDisk.h"
#include "support/TestHttpServer.h"

using json = nlohmann::json;
using ::testing::Contains;
using ::testing::StartsWith;

namespace {

// No config server answers: the built-in document decides.
std::vector<std::string> Args(const SmallDisk& disk, const std::string& script) {
    return {"--headless",
            "--data-dir",
            disk.path(),
            "--config-url",
            "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/gameMeta.json",
            "--script",
            script};
}

std::string Scenario(const std::string& name) {
    return GALLOP_TESTS_DIR "/scenarios/" + name;
}

// A returning player's folder: consent given, and the level entries the level selection saved.
void PlayOnce(const SmallDisk& disk) {
    GallopRun run = RunGallop(Args(disk, "-"),
                              "ad fill interstitial off\nframes 2\nclick ConsentPanel/AcceptButton\nwait 4\n"
                              "click menuPanel/PlayButton\nclick horseSelection/PlayButton\n"
                              "click modeSelectionPanel/PlayButton\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(json::parse(File::ReadAllText(disk / "SavedGame.json"))["LevelDatas"].size(), 8u);
    // Each start rewrites the log from empty, which would free that run's pages for the saves.
    File::Delete(disk / "gallop.log");
}

const char* const kDiskFull = "Progress could not be saved: the disk is full";

}  // namespace

TEST(FullDiskTest, ALevelRiddenToTheFinishOnAFullDiskShowsTheCompletePanelAndNextMovesOn) {
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    PlayOnce(disk);
    const std::string lastGood = File::ReadAllText(disk / "SavedGame.json");
    disk.Fill();

    GallopRun run =
        RunGallop(Args(disk, Scenario("full_disk_finish.script")), "", {{"GALLOP_FIRST_SCENE", "GamePlay"}});
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[0]["active"], true) << "the HUD's handler ran after the level controller's save failed";
    EXPECT_EQ(lines[1]["text"], kDiskFull);
    EXPECT_EQ(lines[2]["scene"], "GamePlay");
    EXPECT_THAT(lines[2]["active"].get<std::vector<std::string>>(), Contains(StartsWith("Level1")));
    EXPECT_EQ(lines[3]["LastSelectedLevel"], 1);
    EXPECT_EQ(lines[3]["LevelDatas"][1]["isUnlocked"], true);
    EXPECT_EQ(File::ReadAllText(disk / "SavedGame.json"), lastGood);  // kept whole, for the next start
}

TEST(FullDiskTest, AReturningPlayerOnAFullDiskReachesTheMainMenuAndTheLevelSelection) {
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    PlayOnce(disk);
    disk.Fill();

    GallopRun run = RunGallop(Args(disk, Scenario("full_disk_return.script")));
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[0]["scene"], "MainMenu");
    EXPECT_EQ(lines[1]["text"], "01");
    EXPECT_EQ(lines[2]["active"], true);
    EXPECT_EQ(lines[3]["text"], kDiskFull);
}

TEST(FullDiskTest, ASavingButtonOnAFolderTurnedReadOnlyLeavesTheGameRunning) {
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    PlayOnce(disk);

    // The folder turns read-only under the running game (one that is so at start-up is refused). A
    // file open for writing keeps a remount from happening, so the log goes elsewhere.
    std::filesystem::create_symlink("/dev/null", disk / "gallop.log");
    GallopSession game(Args(disk, "-"));
    for (const char* line : {"ad fill interstitial off", "wait 4", "click menuPanel/SettingsButton",
                             "print object settingPanel"})
        game.Send(line);
    ASSERT_EQ(json::parse(game.ReadLine())["active"], true);
    disk.MakeReadOnly();
    for (const char* line : {"slider settingPanel/soundSlider 0.5", "click settingPanel/SaveButton",
                             "print object Note/noteStrip/noteTxt", "click settingPanel/BackButton",
                             "print object menuPanel", "quit"})
        game.Send(line);
    EXPECT_EQ(json::parse(game.ReadLine())["text"],
              "Progress could not be saved: the data folder is read-only");
    EXPECT_EQ(json::parse(game.ReadLine())["active"], true);
    EXPECT_EQ(game.Finish(), 0);
}

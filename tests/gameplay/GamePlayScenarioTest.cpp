// The gameplay scene end to end through the executable: scripted rides and the autopilot.
#include <gmock/gmock.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/io/File.h"
#include "support/JsonLines.h"
#include "support/RunGallop.h"
#include "support/TestHttpServer.h"

using json = nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Runs the built game on a throwaway data folder and judges it from outside, by its exit status,
// the JSON lines or log text it prints and, for the autopilot, the save it leaves. Scripted runs
// either jump straight into GamePlay through an environment variable or begin at the game's first
// scene. Answers are then read by object path where each object's own history matters, or by line
// number where the order between different answers does. Exit status is asserted first in each
// test, with stderr as the message, because the output of a failed run proves nothing.
GallopRun Scenario(const std::string& name, const TempDir& data) {
    return RunGallop({"--headless", "--data-dir", data.path(), "--script",
                      std::string(GALLOP_TESTS_DIR) + "/scenarios/" + name},
                     "", {{"GALLOP_FIRST_SCENE", "GamePlay"}});
}

// A script from the game's first scene, its config address one nothing listens on.
GallopRun ScenarioFromTheStart(const std::string& name, const TempDir& data) {
    return RunGallop({"--headless", "--data-dir", data.path(), "--config-url",
                      "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/gameMeta.json",
                      "--script", std::string(GALLOP_TESTS_DIR) + "/scenarios/" + name});
}

// Searching again from one character past each hit lets overlapping matches count: "aa" is found
// twice in "aaa". An empty `what` would match at every position and give the text's length plus
// one.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(GamePlayScenario, TouchingCoinsAHazardAndTheFinishShowsOnTheHud) {
    TempDir data;
    GallopRun run = Scenario("gameplay_touch.script", data);
    ASSERT_EQ(run.status, 0) << run.err;
    auto printed = AnswersByPath(JsonLines(run.out));
    // Fields takes one field from every answer the script printed for that path, in order.
    // ElementsAre therefore checks how often the path was asked as well as what it said.
    EXPECT_THAT(Fields(printed["Canvas/TopBar/coinTxt"], "text"), ElementsAre("3")) << run.out;
    EXPECT_THAT(Fields(printed["Canvas/TopBar/playerHealthCountTxt"], "text"), ElementsAre("2"));
    EXPECT_THAT(Fields(printed["Canvas/completePanel"], "active"), ElementsAre(false, true))
        << "not at the finish, then 2 s after it";
    EXPECT_THAT(Fields(printed["Canvas/completePanel/totalCoinCollectedTxt"], "text"), ElementsAre("3"));
}

TEST(GamePlayScenario, ALevelRiddenWithTheInputLayerCollectsCoinsHitsAHazardAndFinishes) {
    TempDir data;
    GallopRun run = Scenario("gameplay_ride.script", data);
    ASSERT_EQ(run.status, 0) << run.err;
    auto printed = AnswersByPath(JsonLines(run.out));
    // The counter runs on over the ride, 5 and then 5 + 5 = 10, and the complete panel's coin text
    // below must agree with the last reading.
    EXPECT_THAT(Fields(printed["Canvas/TopBar/coinTxt"], "text"), ElementsAre("5", "10")) << "a row each";
    EXPECT_THAT(Fields(printed["Canvas/TopBar/playerHealthCountTxt"], "text"), ElementsAre("3", "2", "2"))
        << "the first block hit (the rider back at the checkpoint), the second steered round";
    EXPECT_THAT(Fields(printed["Level0/FinishGate/Finish"], "activeSelf"), ElementsAre(false)) << "crossed";
    EXPECT_THAT(Fields(printed["Canvas/completePanel"], "active"), ElementsAre(true));
    EXPECT_THAT(Fields(printed["Canvas/completePanel/totalCoinCollectedTxt"], "text"), ElementsAre("10"));
    // The size is asserted before [0] is read, so a script that no longer asks about the music
    // fails here with the output shown.
    ASSERT_EQ(printed["AudioManager/Music"].size(), 1u) << run.out;
    EXPECT_EQ(printed["AudioManager/Music"][0]["audio"]["playing"], false) << "stopped at the finish";
    // The level's event sounds, each as often as its event.
    for (auto [path, plays] : {std::pair{"AudioManager/CheckpointSound", 2},
                               {"AudioManager/HitSound", 1},
                               {"Player/NeighSound", 1},
                               {"AudioManager/CompleteSound", 1}}) {
        // `plays` is a count of starts, so a sound repeated for one event fails as surely as a
        // missing one. The single hit accounts for both one HitSound and one NeighSound.
        ASSERT_EQ(printed[path].size(), 1u) << path << run.out;
        EXPECT_EQ(printed[path][0]["audio"]["plays"], plays) << path;
    }
}

TEST(GamePlayScenario, NetworkAdsAtPauseRestartAndHomeHoldTheGameAndLeaveTheTimeScaleTheHudSet) {
    TempDir data;
    GallopRun run = ScenarioFromTheStart("hud_ads.script", data);
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = JsonLines(run.out);
    // Everything below goes by position, three stretches of one script: 0 to 5 pause, 6 to 10
    // restart, 11 to 13 home. A line added to or dropped from the script shifts the later numbers,
    // so the total is checked first.
    ASSERT_EQ(lines.size(), 14u) << run.out;
    auto panelUp = [](const json& scene) {
        for (const json& path : scene["active"])
            if (path == "Canvas/pausePanel") return true;
        return false;
    };
    // Pause.
    EXPECT_EQ(lines[0]["interstitial"]["placement"], "canShowAdOnPauseScreen");
    EXPECT_EQ(lines[1]["held"], true);
    // Compared with the reading before it instead of a fixed time, so the test doesn't depend on
    // how long the ride lasted before the pause.
    EXPECT_EQ(lines[3]["text"], lines[2]["text"]) << "the game stands still behind the ad";
    // The ad's close must not put the scale back to 1, or the level would run on under the open
    // pause panel.
    EXPECT_EQ(lines[4]["timeScale"], 0) << "still paused after the close";
    EXPECT_EQ(lines[4]["held"], false);
    EXPECT_TRUE(panelUp(lines[4]));
    EXPECT_EQ(lines[5]["text"], lines[2]["text"]) << "the clock stands under the pause panel";
    // Restart.
    EXPECT_EQ(lines[6]["interstitial"]["placement"], "canShowAdOnRestartButton");
    EXPECT_EQ(lines[7]["active"], true) << "no reload behind the ad";
    EXPECT_EQ(lines[8]["timeScale"], 1);
    EXPECT_FALSE(panelUp(lines[8]));
    EXPECT_EQ(lines[9]["text"], "00 : 00") << "the level was loaded again";
    // The zero before this shows a fresh level; only a second, later reading shows that the clock
    // isn't still held by the ad or the pause.
    EXPECT_EQ(lines[10]["text"], "00 : 01") << "and runs";
    // Home.
    EXPECT_EQ(lines[11]["interstitial"]["placement"], "canShowAdOnHomeButton");
    EXPECT_EQ(lines[12]["scene"], "MainMenu");
    EXPECT_EQ(lines[12]["timeScale"], 1);
    EXPECT_EQ(lines[13]["scene"], "GamePlay") << "the menu's Play still leads to a level";
}

// Offline, with no interstitial to fill: the fail and complete panels ask for theirs, and the
// "Loading ad..." note they raise is gone a few frames later instead of staying under the panel.
TEST(GamePlayScenario, AnUnfilledInterstitialTakesItsLoadingNoteDownUnderTheFailAndCompletePanels) {
    TempDir data;
    GallopRun run = ScenarioFromTheStart("unfilled_ad.script", data);
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    EXPECT_EQ(lines[0]["active"], true) << "the fail panel";
    EXPECT_EQ(lines[1]["active"], false) << "the note under the fail panel";
    // Neither the network's interstitial nor the house one is up, so the note went away without
    // any ad being shown and closed.
    EXPECT_EQ(lines[2]["interstitial"]["showing"], false);
    EXPECT_EQ(lines[2]["house"]["interstitial"]["up"], false);
    EXPECT_EQ(lines[3]["active"], true) << "the complete panel";
    EXPECT_EQ(lines[4]["active"], false) << "the note under the complete panel";
}

TEST(GamePlayScenario, TheAutopilotFinishesTwoLevelsNarratesThemAndLeavesTheSecondLevelUnlocked) {
    TempDir data;
    // From the consent screen: level 1, Home and the menus, level 2, Next.
    GallopRun run = RunGallop({"--headless", "--autoplay", "--seconds", "95", "--data-dir", data.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("level started: Level0"));
    EXPECT_THAT(run.out, HasSubstr("level started: Level1"));
    EXPECT_THAT(run.out, HasSubstr("coin collected"));
    EXPECT_THAT(run.out, HasSubstr("checkpoint CheckPoint0 passed"));
    // This would also match "hit a hazard", so it relies on the zero count of that phrase below:
    // together they say that hazards were met and none was struck.
    EXPECT_THAT(run.out, HasSubstr("hazard"));
    EXPECT_THAT(run.out, HasSubstr("finish line crossed"));
    EXPECT_THAT(run.out, HasSubstr("button NextButton pressed"));
    // One panel for each of the two levels; a third would mean that a finish was reported twice or
    // another level was completed.
    EXPECT_EQ(Count(run.out, "panel completePanel"), 2) << run.out;
    EXPECT_EQ(Count(run.out, "hit a hazard"), 0) << run.out;

    json save = json::parse(File::ReadAllText(data / "SavedGame.json"));
    // Entries count from zero: finishing Level0 opens entry 1, finishing Level1 opens entry 2.
    // Three entries must exist before those are read.
    ASSERT_GE(save["LevelDatas"].size(), 3u);
    EXPECT_EQ(save["LevelDatas"][1]["isUnlocked"], true);
    EXPECT_EQ(save["LevelDatas"][2]["isUnlocked"], true);
    // Next after Level1 moves the selection on to 1 + 1 = 2, the level just unlocked.
    EXPECT_EQ(save["LastSelectedLevel"], 2);
}

TEST(GamePlayScenario, TheHorseWalksAtASlowPaceGallopsAtTopSpeedJumpsAndRearsAtTheFinish) {
    TempDir data;
    GallopRun run = Scenario("gameplay_gait.script", data);
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = JsonLines(run.out);
    // One answer for each moment of the ride: slow pace, top speed, mid-jump and after the finish.
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[0]["state"], "Walk");
    EXPECT_NEAR(lines[0]["speed"].get<double>(), 2, 0.01);
    EXPECT_EQ(lines[1]["state"], "Gallop");
    EXPECT_NEAR(lines[1]["speed"].get<double>(), 12, 0.01);
    // Four legs, each somewhere in its stride.
    for (const char* leg : {"LF", "RF", "LH", "RH"}) EXPECT_TRUE(lines[1]["legs"].contains(leg)) << leg;
    // The animation state, the jump's phase and the ground contact come from a single answer, so
    // they have to agree at the same moment.
    EXPECT_EQ(lines[2]["state"], "Jump");
    EXPECT_EQ(lines[2]["jump"], "flight");
    EXPECT_EQ(lines[2]["grounded"], false);
    EXPECT_EQ(lines[3]["state"], "Neigh");
}

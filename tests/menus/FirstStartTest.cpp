// The whole flow from a first start (tests/scenarios/first_start.script), with the save file on disk
// checked at each save that the menus and the level make on the way.
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/io/File.h"
#include "support/RunGallop.h"
#include "support/TestHttpServer.h"

using json = nlohmann::json;

namespace {
std::vector<std::string> ScriptCommands(const std::string& path) {
    std::vector<std::string> commands;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') commands.push_back(line);
    return commands;
}

// No config server answers: the built-in document decides, whatever runs on the default port.
std::vector<std::string> Args(const TempDir& data) {
    return {"--headless",
            "--data-dir",
            data.path(),
            "--script",
            "-",
            "--config-url",
            "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/gameMeta.json"};
}

std::vector<bool> Unlocks(const json& save) {
    std::vector<bool> u;
    for (const auto& e : save["LevelDatas"]) u.push_back(e["isUnlocked"].get<bool>());
    return u;
}
}  // namespace

TEST(FirstStartTest, ConsentMenusOneRideNextAndHomeLeaveLevelTwoUnlockedAndSelected) {
    TempDir data;
    GallopSession game(Args(data));
    std::vector<json> prints, saves;
    for (const std::string& command :
         ScriptCommands(std::string(GALLOP_TESTS_DIR) + "/scenarios/first_start.script")) {
        game.Send(command);
        if (!command.starts_with("print")) continue;
        std::string line = game.ReadLine();
        ASSERT_FALSE(line.empty()) << "no answer to '" << command << "'";
        prints.push_back(json::parse(line));
        if (command == "print save") {
            // Each `print save` follows a save: the record in memory is what the file holds.
            json disk = json::parse(File::ReadAllText(data / "SavedGame.json"));
            EXPECT_EQ(disk, prints.back()) << "after save " << saves.size();
            saves.push_back(disk);
        }
    }
    ASSERT_EQ(game.Finish(), 0);

    ASSERT_EQ(prints.size(), 19u);
    EXPECT_EQ(prints[0], json({{"Consent", 0}}));  // the panel is up and nothing was accepted
    EXPECT_EQ(prints[1], json({{"Consent", 1}}));
    EXPECT_EQ(prints[3]["interstitial"]["placement"], "canShowAdOnMenuPlayButton");
    EXPECT_EQ(prints[4]["active"], true);  // the horse panel behind the ad
    EXPECT_EQ(prints[5]["text"], "Snowfall");
    EXPECT_EQ(prints[7]["active"], true);       // level 1 selected
    EXPECT_EQ(prints[8]["active"], true);       // level 2 locked
    EXPECT_EQ(prints[9]["scene"], "MainMenu");  // 4.5 s after Play
    EXPECT_EQ(prints[10]["scene"], "GamePlay");
    const json& riding = prints[10]["active"];
    EXPECT_NE(std::find(riding.begin(), riding.end(), "Player/Horse1"), riding.end()) << riding;  // horse 2
    EXPECT_EQ(std::find(riding.begin(), riding.end(), "Player/Horse0"), riding.end()) << riding;
    EXPECT_EQ(prints[13]["scene"], "GamePlay");
    EXPECT_EQ(prints[14]["scene"], "MainMenu");
    EXPECT_EQ(prints[15]["banner"]["showing"], true);  // requested as the menu started again
    EXPECT_EQ(prints[17]["active"], true);             // level 2 selected
    EXPECT_EQ(prints[18]["active"], false);            // and no longer locked

    ASSERT_EQ(saves.size(), 5u);
    EXPECT_EQ(saves[0]["GameVolume"], 0.5);
    EXPECT_THAT(Unlocks(saves[1]),
                ::testing::ElementsAre(true, false, false, false, false, false, false, false));
    EXPECT_EQ(Unlocks(saves[2])[1], true);
    EXPECT_EQ(saves[2]["LastSelectedLevel"], 0);
    EXPECT_EQ(saves[3]["LastSelectedLevel"], 1);

    json last = json::parse(File::ReadAllText(data / "SavedGame.json"));
    EXPECT_THAT(Unlocks(last), ::testing::ElementsAre(true, true, false, false, false, false, false, false));
    EXPECT_EQ(last["LastSelectedLevel"], 1);
    EXPECT_EQ(last["GameVolume"], 0.5);
}

TEST(FirstStartTest, ALaterStartGoesStraightToTheLoadingScreenAndTheMenu) {
    TempDir data;
    GallopSession first(Args(data));
    first.Send("click ConsentPanel/AcceptButton");
    first.Send("quit");
    ASSERT_EQ(first.Finish(), 0);

    GallopSession again(Args(data));
    again.Send("frames 1");
    again.Send("print object ConsentPanel");
    EXPECT_EQ(json::parse(again.ReadLine())["active"], false);
    again.Send("print object Canvas/loadingScreen");
    EXPECT_EQ(json::parse(again.ReadLine())["active"], true);
    again.Send("wait 2.5");
    again.Send("print scene");
    EXPECT_EQ(json::parse(again.ReadLine())["scene"], "MainMenu");
    again.Send("quit");
    EXPECT_EQ(again.Finish(), 0);
}

TEST(FirstStartTest, TheExitPanelClosesAgainOrEndsTheGame) {
    TempDir data;
    GallopSession game(Args(data));
    for (const char* command : {"click AcceptButton", "wait 2.5", "ad fill interstitial off",
                                "click menuPanel/ExitButton", "click exitPanel/BackButton"})
        game.Send(command);
    game.Send("print object exitPanel");
    EXPECT_EQ(json::parse(game.ReadLine())["active"], false);
    game.Send("click menuPanel/ExitButton");
    game.Send("print object exitPanel");
    EXPECT_EQ(json::parse(game.ReadLine())["active"], true);
    game.Send("click exitPanel/QuitButton");
    game.Send("frames 1");     // the frame loop ends after this frame
    game.Send("print scene");  // never answered: the game has ended
    EXPECT_EQ(game.ReadLine(), "");
    EXPECT_EQ(game.Finish(), 0);
}

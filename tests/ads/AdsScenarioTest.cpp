// The real game on the ad demo scene: tests/scenarios/ads.script line by line (the network
// interstitial, closed and loaded again, and the save that focus loss writes), and the house ads
// rotating through the bundled creatives once the sync has downloaded them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/io/File.h"
#include "engine/media/Texture.h"
#include "support/RunGallop.h"
#include "support/TestHttpServer.h"

using json = nlohmann::ordered_json;

namespace {

std::map<std::string, std::string> DemoScene() {
    return {{"GALLOP_SCENE_DIR", std::string(GALLOP_TESTS_DIR) + "/scenarios/scenes"},
            {"GALLOP_FIRST_SCENE", "AdsDemo"}};
}

std::string SmallPng() {
    auto bytes = Texture(8, 8).EncodePNG();
    return std::string(bytes.begin(), bytes.end());
}

std::string Nowhere() {
    return "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/gameMeta.json";
}

}  // namespace

TEST(AdsScenarioTest, TheNetworkInterstitialShowsClosesAndLoadsAgainAndFocusLossSaves) {
    TempDir data;
    GallopSession game(
        {"--headless", "--data-dir", data.path(), "--config-url", Nowhere(), "--keep-log", "--script", "-"},
        DemoScene());
    std::ifstream script(std::string(GALLOP_TESTS_DIR) + "/scenarios/ads.script");
    std::vector<json> printed;
    std::string savedBeforeFocusLoss;
    for (std::string line; std::getline(script, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line == "focus off") savedBeforeFocusLoss = File::ReadAllText(data / "SavedGame.json");
        if (line == "quit") {
            // Everything before has run (print log answered): the focus loss has saved by now.
            const json onDisk = json::parse(File::ReadAllText(data / "SavedGame.json"));
            EXPECT_NE(File::ReadAllText(data / "SavedGame.json"), savedBeforeFocusLoss);
            EXPECT_TRUE(onDisk["mainJSON"].contains("canShowAdOnMenuPlayButton"))
                << "the live built-in document reached the disk";
        }
        game.Send(line);
        if (line.starts_with("print")) printed.push_back(json::parse(game.ReadLine()));
    }
    EXPECT_EQ(game.Finish(), 0);
    ASSERT_EQ(printed.size(), 5u);

    const json& showing = printed[0]["interstitial"];
    EXPECT_EQ(showing["showing"], true);
    EXPECT_EQ(showing["shows"], 1);
    EXPECT_EQ(showing["placement"], "canShowAdOnMenuPlayButton");
    EXPECT_EQ(printed[1]["held"], true) << "auto-pause while the ad is up";
    EXPECT_EQ(printed[1]["timeScale"], 1) << "the time scale stays the game's";
    EXPECT_EQ(printed[2]["interstitial"]["showing"], false);
    EXPECT_EQ(printed[2]["interstitial"]["loaded"], true);
    EXPECT_EQ(printed[3]["interstitial"]["shows"], 2);
    EXPECT_EQ(printed[3]["interstitial"]["placement"], "canShowAdOnPlayerSelectionBackButton");
    EXPECT_EQ(printed[3]["house"]["interstitial"]["up"], false);
}

// The bundled config server's document and videos (built into build/.../assets/remote), served from a
// test server on a free port with the document's addresses pointed at it. The pictures are small
// stand-ins: the sync's decoding and re-encoding of full-size pictures would cost seconds in a debug build.
TEST(AdsScenarioTest, HouseAdsRotateThroughTheDownloadedGames) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(GALLOP_BINARY).parent_path() / "assets" / "remote";
    if (!fs::exists(root / "gameMeta.json")) GTEST_SKIP() << "the sample remote content is not built";
    TestHttpServer server;
    std::string doc = File::ReadAllText((root / "gameMeta.json").string());
    for (size_t at; (at = doc.find("http://127.0.0.1:8642/")) != std::string::npos;)
        doc.replace(at, std::string("http://127.0.0.1:8642/").size(), server.Url("/"));
    {  // one house interstitial after another here, with no minimum between them
        json pacing = json::parse(doc);
        pacing.erase("minInterstitialIntervalSeconds");
        doc = pacing.dump(4);
    }
    server.Reply("/gameMeta.json", 200, doc, "application/json");
    std::vector<std::string> names;
    const json parsed = json::parse(doc);
    for (const json& g : parsed["games"]) {
        names.push_back(g["gameName"]);
        for (const char* key : {"iconUrl", "featureUrl", "videoUrl"}) {
            const std::string url = g[key];
            const std::string path = url.substr(server.Url("/").size() - 1);
            if (std::string(key) ==
                "videoUrl")  // the 3-second test video: its end comes sooner than a promo's
                server.Reply(path, 200, File::ReadAllText(GALLOP_TEST_VIDEO), "video/mp4");
            else
                server.Reply(path, 200, SmallPng(), "image/png");
        }
    }
    ASSERT_GE(names.size(), 2u);

    TempDir data;
    GallopSession game({"--headless", "--data-dir", data.path(), "--config-url", server.Url("/gameMeta.json"),
                        "--dt", "0.01", "--keep-log", "--script", "-"},
                       DemoScene());
    auto print = [&](const std::string& what) {
        game.Send("print " + what);
        return json::parse(game.ReadLine());
    };
    bool downloaded = false;
    for (int i = 0; i < 100 && !downloaded; ++i) {
        game.Send("wait 0.5");
        downloaded = print("save")["mainJSON"]["isAllAdsDownloaded"] == true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(downloaded);
    game.Send("wait 3.5");  // the ad objects are on

    // ExitButton: canShowAdOnMenuExitButton, served by the house ads (off in the sample document).
    game.Send("ad place canShowAdOnMenuExitButton on house");
    for (size_t i = 0; i < names.size() + 1; ++i) {
        SCOPED_TRACE(i);
        game.Send("click ExitButton");
        const json house = print("ads")["house"]["interstitial"];
        EXPECT_EQ(house["up"], true);
        EXPECT_EQ(house["game"], names[i % names.size()]);
        EXPECT_EQ(print("object HouseInterstitial/Ad/gameNameText")["text"], names[i % names.size()]);
        EXPECT_EQ(house["closeInteractable"], false);
        game.Send("wait 3.1");  // real time: the close button unlocks
        game.Send("click HouseInterstitial/Ad/closeButton");
    }

    game.Send("ad fill banner off");
    game.Send("click BannerButton");
    game.Send("frames 5");
    EXPECT_EQ(print("ads")["house"]["banner"]["game"], names[0]);
    game.Send("wait 20.1");
    EXPECT_EQ(print("ads")["house"]["banner"]["game"], names[1]);

    game.Send("click MoreGamesButton");
    game.Send("frames 1");
    EXPECT_EQ(print("ads")["house"]["video"]["game"], names[0]);
    game.Send("wait 3.2");  // the videos served run 3 s
    EXPECT_EQ(print("ads")["house"]["video"]["game"], names[1]);
    game.Send("quit");
    EXPECT_EQ(game.Finish(), 0);
}

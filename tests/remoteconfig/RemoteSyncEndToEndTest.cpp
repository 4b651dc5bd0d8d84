// The real game against a loopback config server: the first start downloads everything, the next one
// only checks the version, and with no server the game carries on with its built-in document.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/MainJSONData.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/media/Texture.h"
#include "engine/platform/Assets.h"
#include "support/RunGallop.h"
#include "support/TestHttpServer.h"

using json = nlohmann::ordered_json;

namespace {

// The test video with a name after its last box: it opens, and each game's file is its own.
std::string Video(const std::string& name) {
    return File::ReadAllText(GALLOP_TEST_VIDEO) + name;
}

std::string Png(int width, int height) {
    auto bytes = Texture(width, height).EncodePNG();
    return std::string(bytes.begin(), bytes.end());
}

// A game driven line by line: it runs in steps of half a second of game time, with a pause of real
// time between them so that the loopback server can answer, until the log shows `until`.
class Game {
public:
    Game(const std::string& dataDir, const std::string& configUrl, const std::vector<std::string>& more = {})
        : session_(Args(dataDir, configUrl, more)) {}

    // Every log line so far, once `until` has been logged (or after about 10 s of waiting).
    const std::vector<std::string>& RunUntilLogged(const std::string& until) {
        for (int i = 0; i < 200 && !Seen(until); ++i) {
            session_.Send("wait 0.5");
            session_.Send("print log");
            for (const auto& line : json::parse(session_.ReadLine())) log_.push_back(line.get<std::string>());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(Seen(until)) << "never logged: " << until;
        return log_;
    }

    // Runs s seconds of game time.
    void Wait(double s) { session_.Send("wait " + std::to_string(s)); }

    json Print(const std::string& what) {
        session_.Send("print " + what);
        return json::parse(session_.ReadLine());
    }

    // Quits once the start-up routine has surely ended (3 s after the start): a routine still waiting
    // at exit is never freed, which a leak checker would report as the game's failure.
    int Quit() {
        Wait(3);
        session_.Send("quit");
        return session_.Finish();
    }

    bool Seen(const std::string& prefix) const {
        for (const auto& line : log_)
            if (line.starts_with(prefix)) return true;
        return false;
    }

private:
    static std::vector<std::string> Args(const std::string& dataDir, const std::string& configUrl,
                                         const std::vector<std::string>& more) {
        std::vector<std::string> args{"--headless", "--data-dir", dataDir,    "--config-url",
                                      configUrl,    "--keep-log", "--script", "-"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    GallopSession session_;
    std::vector<std::string> log_;
};

}  // namespace

TEST(RemoteSyncEndToEndTest, DownloadsOnceThenOnlyChecksTheVersion) {
    TestHttpServer server;
    json games = json::array();
    for (std::string name : {"Alpha", "Beta"}) {
        server.Reply("/" + name + "/video.mp4", 200, Video(name), "video/mp4");
        server.Reply("/" + name + "/icon.png", 200, Png(6, 6), "image/png");
        server.Reply("/" + name + "/feature.png", 200, Png(12, 6), "image/png");
        games.push_back({{"gameName", name},
                         {"gameUrl", "https://example.com/" + name},
                         {"iconUrl", server.Url("/" + name + "/icon.png")},
                         {"featureUrl", server.Url("/" + name + "/feature.png")},
                         {"videoUrl", server.Url("/" + name + "/video.mp4")}});
    }
    const json remote = {
        {"version", 4}, {"enableCrossPromotion", true}, {"games", games}, {"appVersion", 1.0}};
    server.Reply("/gameMeta.json", 200, remote.dump(), "application/json");
    TempDir data;

    json save;
    {
        Game game(data.path(), server.Url("/gameMeta.json"));
        game.RunUntilLogged("Video details saved to Resources folder.");
        save = game.Print("save");
        EXPECT_EQ(game.Print("prefs")["MainJSONVersion"], 4);
        EXPECT_EQ(game.Quit(), 0);
    }
    const json& live = save["mainJSON"];
    EXPECT_EQ(live["version"], 4);
    EXPECT_EQ(live["isAllAdsDownloaded"], true);
    ASSERT_EQ(live["games"].size(), 2u);
    for (const json& g : live["games"]) {
        const std::string name = g["gameName"];
        EXPECT_EQ(g["localVideoPath"], data / (name + ".mp4"));
        EXPECT_EQ(g["localIconPath"], data / (name + "_icon.png"));
        EXPECT_EQ(g["localfeaturePath"], data / (name + "_feature.png"));
        EXPECT_EQ(File::ReadAllText(data / (name + ".mp4")), Video(name));
        EXPECT_TRUE(Texture::LoadFile(data / (name + "_icon.png")));
        EXPECT_TRUE(Texture::LoadFile(data / (name + "_feature.png")));
    }

    // Nothing is written between the runs: the first one's quit saved the downloaded document.
    const json onDisk = json::parse(File::ReadAllText(data / "SavedGame.json"));
    EXPECT_EQ(onDisk["mainJSON"], live);
    {
        Game game(data.path(), server.Url("/gameMeta.json"));
        const auto& log = game.RunUntilLogged("No new version available.");
        EXPECT_FALSE(game.Seen("Downloaded main JSON file saved")) << "a full download ran";
        EXPECT_FALSE(game.Seen("Load Meta2")) << log.size();
        EXPECT_EQ(game.Print("save")["mainJSON"]["isAllAdsDownloaded"], true);
        EXPECT_EQ(game.Quit(), 0);
    }
    EXPECT_EQ(server.Hits("/gameMeta.json"), 2);
    EXPECT_EQ(server.Hits("/Alpha/video.mp4"), 1);
    EXPECT_TRUE(File::Exists(data / "Beta_feature.png"));
}

TEST(RemoteSyncEndToEndTest, WithoutAServerTheGameCarriesOnWithItsBuiltInDocument) {
    TempDir data;
    const std::string nowhere =
        "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/gameMeta.json";
    Game game(data.path(), nowhere);
    game.RunUntilLogged("Failed to download main JSON file: ");
    game.Wait(3);  // past the 3 s at which the ad objects come on

    MainJSONData builtIn;
    FromJsonOverwrite(File::ReadAllText(Assets::PathOf("config/gameMeta.json")), builtIn);
    EXPECT_EQ(game.Print("save")["mainJSON"].dump(), ToJsonValue(builtIn).dump());
    const json active = game.Print("scene")["active"];
    // They sit under the sync's object, which is kept across scene loads with them.
    EXPECT_NE(std::find(active.begin(), active.end(), "GameRemoteServer/AdsController"), active.end())
        << active;
    EXPECT_NE(std::find(active.begin(), active.end(), "GameRemoteServer/QuarrowAds"), active.end()) << active;
    EXPECT_FALSE(game.Print("prefs").contains("MainJSONVersion"));
    EXPECT_EQ(game.Quit(), 0);
}

// Offline the game sends nothing, even with a server that would answer: the document request fails at
// once and the log says why.
TEST(RemoteSyncEndToEndTest, OfflineTheSyncFetchesNothing) {
    TestHttpServer server;
    server.Reply("/gameMeta.json", 200, R"({"version": 4, "enableCrossPromotion": true, "games": []})",
                 "application/json");
    TempDir data;
    Game game(data.path(), server.Url("/gameMeta.json"), {"--offline"});
    const auto& log = game.RunUntilLogged("Failed to download main JSON file: ");
    EXPECT_NE(
        std::find(log.begin(), log.end(),
                  "Failed to download main JSON file: Couldn't connect to server (the device is offline)"),
        log.end());
    EXPECT_EQ(game.Quit(), 0);
    EXPECT_EQ(server.Hits("/gameMeta.json"), 0);
}

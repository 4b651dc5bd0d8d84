// The start-up sync against a hostile configuration server on the loopback. Whatever the server does,
// the frame loop keeps running, nothing is written outside the data folder, the live document stays
// sound and the log says what happened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "RemoteSyncFixture.h"
#include "remoteconfig/CreativeFiles.h"
#include "support/NamedParam.h"

using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

class HostileServerTest;

struct HostileCase {
    const char* name;
    std::function<void(HostileServerTest&)> serve;  // routes, document, caps
    std::string logged;                             // a line containing this is logged
    bool remoteLive = false;                        // the sync's document ends up live
    size_t gamesLive = 0;                           // ... with this many games
};

class HostileServerTest : public RemoteSyncTest, public ::testing::WithParamInterface<HostileCase> {
public:
    GameRemoteServer* sync = nullptr;

    void Document(const std::vector<json>& games) { ServeDocument(Remote(3, true, games)); }
    void ThreeGames() {
        for (const char* g : {"A", "B", "C"}) ServeCreatives(g, std::string(1000, *g));
        Document({GameEntry("A"), GameEntry("B"), GameEntry("C")});
    }
    // A PNG header declaring width x height over one real pixel's data.
    static std::string Declaring(uint32_t width, uint32_t height) {
        std::string png = Png(1, 1);
        for (int i = 0; i < 4; ++i) {
            png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
            png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
        }
        return png;
    }
    using RemoteSyncTest::GameEntry;
    using RemoteSyncTest::Png;
    using RemoteSyncTest::root;
    using RemoteSyncTest::ServeCreatives;
    using RemoteSyncTest::server;
    using RemoteSyncTest::Video;

protected:
    // Every file below the test's root that is not in the data folder, with its content.
    std::map<std::string, std::string> Outside() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path()))
            if (entry.is_regular_file() && !entry.path().string().starts_with(data + "/"))
                files[entry.path().string()] = File::ReadAllText(entry.path().string());
        return files;
    }
};

TEST_P(HostileServerTest, TheGameStaysSound) {
    const HostileCase& c = GetParam();
    // Short limits, so hanging and stalling servers fail in a second or two.
    HttpClient::Instance().limits.connectSeconds = 1;
    HttpClient::Instance().limits.totalSeconds = 2;
    HttpClient::Instance().limits.stallSeconds = 1;
    std::ofstream(root / "outside.txt") << "not the game's";
    auto builtIn = std::make_shared<MainJSONData>();
    builtIn->appVersion = 1;
    sync = Launch(builtIn);
    c.serve(*this);
    const auto before = Outside();
    RunToEnd();  // the frame loop ran every frame to the end of every routine

    EXPECT_EQ(Outside(), before);
    bool found = false;
    for (const auto& line : Lines()) found = found || line.find(c.logged) != std::string::npos;
    EXPECT_TRUE(found) << "no line has \"" << c.logged << "\"; the last is \""
                       << (Lines().empty() ? "" : Lines().back()) << "\"";

    auto live = Live();
    ASSERT_NE(live, nullptr);
    if (!c.remoteLive) {
        EXPECT_EQ(live, builtIn);
        return;
    }
    EXPECT_EQ(live, sync->mainData);
    EXPECT_TRUE(live->isAllAdsDownloaded);
    ASSERT_TRUE(live->games);
    EXPECT_EQ(live->games->size(), c.gamesLive);
    // Every creative the live document names is a file of the data folder; its pictures decode.
    for (const auto& game : *live->games) {
        ASSERT_TRUE(game);
        for (const auto& path : {game->localVideoPath, game->localIconPath, game->localfeaturePath}) {
            auto inside = ResolveStoredCreativePath(path.value_or(""));
            ASSERT_TRUE(inside) << path.value_or("");
            EXPECT_TRUE(File::Exists(*inside)) << *inside;
        }
        EXPECT_TRUE(Texture::LoadFile(*game->localIconPath)) << *game->localIconPath;
    }
}

namespace {

using T = HostileServerTest;

// The games of the long lists: g0, g1, ... (appended, which GCC's -O3 bounds checks read right).
std::string GameName(int i) {
    std::string name = "g";
    return name += std::to_string(i);
}

std::vector<HostileCase> Cases() {
    return {
        {"RefusedConnection",
         [](T& t) {
             t.sync->mainJsonFileUrl = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort());
         },
         "Failed to download main JSON file: "},
        {"NotFound", [](T& t) { t.server.Reply("/gameMeta.json", 404, "gone"); },
         "Failed to download main JSON file: HTTP error 404"},
        {"ServerError", [](T& t) { t.server.Reply("/gameMeta.json", 500, "down"); },
         "Failed to download main JSON file: HTTP error 500"},
        {"HeadersNeverSent", [](T& t) { t.server.Hang("/gameMeta.json"); },
         "Failed to download main JSON file: "},
        {"StalledBody", [](T& t) { t.server.Drip("/gameMeta.json", 16, 2, 10s); },
         "Failed to download main JSON file: "},
        {"TruncatedBody", [](T& t) { t.server.Truncate("/gameMeta.json", "{\"version\": 3,", 4000); },
         "Failed to download main JSON file: "},
        {"BodyOverTheCap",
         [](T& t) { t.server.Reply("/gameMeta.json", 200, std::string((1 << 20) + 1, ' ')); },
         "Failed to download main JSON file: "},
        {"InvalidJson", [](T& t) { t.server.Reply("/gameMeta.json", 200, "{\"version\": 3,,}"); },
         "invalid JSON"},
        {"WrongTypes",
         [](T& t) {
             t.server.Reply("/gameMeta.json", 200, R"({"version": "seven", "enableCrossPromotion": true})");
         },
         "version: expected "},
        {"RedirectToFile",
         [](T& t) { t.server.Redirect("/gameMeta.json", "file://" + (t.root / "outside.txt")); },
         "Failed to download main JSON file: "},
        {"IconNotAPicture",
         [](T& t) {
             t.ThreeGames();
             t.server.Reply("/B/icon.png", 200, "<html>no picture</html>", "image/png");
         },
         "Failed to download app icon for B: body is not a usable image: not a PNG or JPEG"},
        {"DecompressionBomb",
         [](T& t) {
             t.ThreeGames();
             t.server.Reply("/B/icon.png", 200, T::Declaring(16384, 16384), "image/png");
         },
         "Failed to download app icon for B: body is not a usable image: image of 16384x16384 exceeds the "
         "cap "
         "of 1048576 pixels"},
        {"IconOverItsPixels",
         [](T& t) {
             t.ThreeGames();
             t.server.Reply("/B/icon.png", 200, T::Png(1100, 1000), "image/png");
         },
         "Failed to download app icon for B: body is not a usable image: image of 1100x1000 exceeds the cap"},
        {"FeatureOverItsPixels",
         [](T& t) {
             t.ThreeGames();
             t.server.Reply("/A/feature.png", 200, T::Declaring(4096, 1025), "image/png");
         },
         "Failed to download feature image for A: body is not a usable image: image of 4096x1025 exceeds the "
         "cap of 4194304 pixels"},
        {"UnsafeGameName",
         [](T& t) {
             t.ServeCreatives("evil", "payload");
             t.Document({t.GameEntry("../../outside.txt", "evil")});
         },
         "Invalid game name for a creative file: \"../../outside.txt\""},
        {"TwoGamesOfOneName",
         [](T& t) {
             t.ServeCreatives("first", "first video");
             t.ServeCreatives("second", "second video");
             t.Document({t.GameEntry("Twin", "first"), t.GameEntry("Twin", "second")});
         },
         "All videos downloaded.", true, 2},
        {"TenThousandGames",
         [](T& t) {
             // Under the document's 1 MiB: only the first games carry addresses; the rest are never taken.
             t.ServeCreatives("same", "a video");
             std::vector<json> games;
             for (int i = 0; i < 10000; ++i) {
                 games.push_back({{"gameName", GameName(i)}});
                 if (i < 20) games.back().update(t.GameEntry(GameName(i), "same"));
             }
             t.Document(games);
         },
         "The main JSON file lists 10000 games; only the first 20 are taken.", true, 20},
        {"PastTheSyncCap",
         [](T& t) {
             t.ThreeGames();
             // Two games fit (their pictures are about 80 bytes each); the third video does not.
             t.sync->maxSyncBytes = 2 * T::Video(std::string(1000, 'A')).size() + 500;
         },
         " bytes for one sync passed at C; the document keeps the 2 games downloaded before it.", true, 2},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Servers, HostileServerTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteSyncTest, TheGameCapHoldsOnTheVersionCheckToo) {
    Prefs::SetInt("MainJSONVersion", 5);
    PutPrevious(true);
    ServeCreatives("same", "a video");
    std::vector<json> games;
    for (int i = 0; i < 25; ++i) games.push_back(GameEntry(GameName(i), "same"));
    ServeDocument(Remote(6, true, games));
    GameRemoteServer* sync = Launch();
    RunToEnd();

    EXPECT_TRUE(Logged("The main JSON file lists 25 games; only the first 20 are taken."));
    EXPECT_EQ(Live(), sync->mainData);
    ASSERT_TRUE(Live()->games);
    EXPECT_EQ(Live()->games->size(), 20u);
    EXPECT_TRUE(Live()->isAllAdsDownloaded);
    EXPECT_FALSE(File::Exists(data + "/g20.mp4"));
}

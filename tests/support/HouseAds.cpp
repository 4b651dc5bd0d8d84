/*
 * Serves a promotion document for two games from the loopback server, then drives a game session
 * until its save reports the creatives as downloaded. The session has to use the URL that
 * ServePromotedGames returns, and the server must stay alive while WaitForHouseAds polls.
 */
#include "support/HouseAds.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/media/Texture.h"
#include "support/RunGallop.h"
#include "support/TestHttpServer.h"

std::string ServePromotedGames(TestHttpServer& server, const std::string& video,
                               const std::string& nameOnVideo) {
    // One 8x8 picture serves as icon and feature image of both games.
    const std::vector<uint8_t> png = Texture(8, 8).EncodePNG();
    nlohmann::json games = nlohmann::json::array();
    for (std::string name : {"Alpha", "Beta"}) {
        server.Reply("/" + name + "/video.mp4", 200, video, "video/mp4");
        server.Reply("/" + name + "/icon.png", 200, std::string(png.begin(), png.end()), "image/png");
        server.Reply("/" + name + "/feature.png", 200, std::string(png.begin(), png.end()), "image/png");
        games.push_back({{"gameName", name},
                         {"gameNameOnVideo", name + nameOnVideo},
                         {"gameUrl", "https://example.com/" + name},
                         {"iconUrl", server.Url("/" + name + "/icon.png")},
                         {"featureUrl", server.Url("/" + name + "/feature.png")},
                         {"videoUrl", server.Url("/" + name + "/video.mp4")}});
    }
    server.Reply("/gameMeta.json", 200,
                 nlohmann::json{{"version", 3}, {"enableCrossPromotion", true}, {"games", games}}.dump(),
                 "application/json");
    return server.Url("/gameMeta.json");
}

bool WaitForHouseAds(GallopSession& game) {
    game.Send("frames 3");
    game.Send("click ConsentPanel/AcceptButton");
    game.Send("wait 2.5");  // on to the main menu
    // Each round adds 0.2 s of game time and sleeps 50 ms so the server can answer: at most 40 s
    // and about 10 s.
    for (int i = 0; i < 200; ++i) {
        game.Send("wait 0.2");
        nlohmann::json save = game.Ask("print save");
        // Checks contains first, since operator[] would insert a missing key as null, on which
        // value() throws.
        if (save.contains("mainJSON") && save["mainJSON"].value("isAllAdsDownloaded", false)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

#pragma once
// A fresh engine, data folder, preference store, save record and loader for each remote-sync test, a
// loopback server for the documents and creatives, and a GameRemoteServer built in code.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/SaveData.h"
#include "engine/io/File.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/media/Texture.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/scene/RoutineScheduler.h"
#include "remoteconfig/GameMetaLoader.h"
#include "remoteconfig/GameRemoteServer.h"
#include "support/EngineFixture.h"
#include "support/RunGallop.h"
#include "support/TestHttpServer.h"

// Expected log lines; one ending in '*' matches any line that starts with the rest.
using LogPattern = std::vector<std::string>;

// The patterns one after the other.
inline LogPattern Concat(std::initializer_list<LogPattern> parts) {
    LogPattern all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline const LogPattern kFullStart = {"Downloaded main JSON file saved  ", "MainJSONData"};
inline const LogPattern kDeleteWithGames = {"Load Meta2", "Load Meta3", "Load Meta3"};
inline const LogPattern kDeleteNoGames = {"Load Meta2", "Load Meta3"};
inline const LogPattern kChainEnd = {"All videos downloaded.", "Video details saved to Resources folder."};

class RemoteSyncTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterComponent<GameRemoteServer>("GameRemoteServer");
        data = root / "data";
        File::CreateDirectories(data);
        Application::SetPersistentDataPath(data);
        Prefs::Open(data);
        SaveData::Instance = std::make_shared<SaveData>();
    }

    static std::string Png(int width, int height) {
        Texture picture(width, height);
        for (size_t i = 0; i < picture.pixels().size(); i += 4) picture.pixels()[i] = 200;
        auto bytes = picture.EncodePNG();
        return std::string(bytes.begin(), bytes.end());
    }

    // A video that opens: the 3-second test video with `tag` after its last box, so that two
    // videos can be told apart by their bytes.
    static std::string Video(const std::string& tag) {
        static const std::string video = File::ReadAllText(GALLOP_TEST_VIDEO);
        return video + tag;
    }

    // The three creatives of a game under /name/ (the video tagged `video`, the icon 4x2, the feature
    // image 8x4).
    void ServeCreatives(const std::string& name, const std::string& video) {
        server.Reply("/" + name + "/video.mp4", 200, Video(video), "video/mp4");
        server.Reply("/" + name + "/icon.png", 200, Png(4, 2), "image/png");
        server.Reply("/" + name + "/feature.png", 200, Png(8, 4), "image/png");
    }

    // One promoted game whose creatives lie under /folder/ (default: its name).
    nlohmann::ordered_json GameEntry(const std::string& name, const std::string& folder = "") {
        const std::string base = "/" + (folder.empty() ? name : folder);
        return {{"gameName", name},
                {"description", "About " + name},
                {"gameUrl", "https://example.com/" + name},
                {"iconUrl", server.Url(base + "/icon.png")},
                {"featureUrl", server.Url(base + "/feature.png")},
                {"gameNameOnVideo", name + " on video"},
                {"videoUrl", server.Url(base + "/video.mp4")}};
    }

    // A remote document; games absent when not given.
    nlohmann::ordered_json Remote(int version, bool crossPromotion,
                                  std::optional<std::vector<nlohmann::ordered_json>> games,
                                  float appVersion = 1) {
        nlohmann::ordered_json doc = {{"version", version},
                                      {"enableAds", true},
                                      {"enableCrossPromotion", crossPromotion},
                                      {"isAllAdsDownloaded", true},  // a remote claim the sync must not trust
                                      {"appVersion", appVersion}};
        if (games) doc["games"] = *games;
        return doc;
    }

    void ServeDocument(const nlohmann::ordered_json& doc) {
        server.Reply("/gameMeta.json", 200, doc.dump(), "application/json");
    }

    // The previous live document: one game "Old" whose three files are on disk, or no game list.
    std::shared_ptr<MainJSONData> PutPrevious(bool complete, bool withGames = true, float appVersion = 1) {
        auto doc = std::make_shared<MainJSONData>();
        doc->isAllAdsDownloaded = complete;
        doc->appVersion = appVersion;
        if (withGames) {
            auto old = std::make_shared<GameInfo>();
            old->gameName = "Old";
            old->isDownloaded = true;
            old->localVideoPath = data + "/Old.mp4";
            old->localIconPath = data + "/Old_icon.png";
            old->localfeaturePath = data + "/Old_feature.png";
            for (const auto* path : {&*old->localVideoPath, &*old->localIconPath, &*old->localfeaturePath})
                File::WriteAllText(*path, "old creative");
            doc->games.emplace().push_back(old);
        }
        SaveData::Instance->mainJSON = doc;
        return doc;
    }

    bool OldFilesExist() const {
        return File::Exists(data + "/Old.mp4") && File::Exists(data + "/Old_icon.png") &&
               File::Exists(data + "/Old_feature.png");
    }
    bool NoOldFiles() const {
        return !File::Exists(data + "/Old.mp4") && !File::Exists(data + "/Old_icon.png") &&
               !File::Exists(data + "/Old_feature.png");
    }

    // The component as the first scene holds it, with the two ad objects switched off.
    GameRemoteServer* Launch(std::shared_ptr<MainJSONData> builtIn = nullptr) {
        if (!builtIn) {
            builtIn = std::make_shared<MainJSONData>();
            builtIn->appVersion = 1;
        }
        ads = GameObject::Create("AdsController");
        ads->SetActive(false);
        crossAds = GameObject::Create("QuarrowAds");
        crossAds->SetActive(false);
        auto* sync = GameObject::Create("GameRemoteServer")->AddComponent<GameRemoteServer>();
        sync->mainJsonFileUrl = server.Url("/gameMeta.json");
        sync->mainData = builtIn;
        sync->adsController = Handle<GameObject>(ads);
        sync->crossAdsController = Handle<GameObject>(crossAds);
        return sync;
    }

    // Frames of 0.1 s, giving the loopback server time to answer, until every routine has ended.
    static void RunToEnd() {
        Frames(40);  // past the start-up routine's 3 s
        for (int i = 0; i < 5000 && RoutineScheduler::RunningCount() > 0; ++i) {
            Engine::Step(0.1f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(RoutineScheduler::RunningCount(), 0u) << "the sync did not finish";
    }

    static std::vector<std::string> Lines() {
        std::vector<std::string> texts;
        for (const LogLine& line : Log::Lines()) texts.push_back(line.text);
        return texts;
    }

    static void ExpectLines(const LogPattern& expected) {
        const auto actual = Lines();
        bool same = actual.size() == expected.size();
        for (size_t i = 0; same && i < actual.size(); ++i) {
            const std::string& e = expected[i];
            same = e.ends_with('*') ? actual[i].starts_with(e.substr(0, e.size() - 1)) : actual[i] == e;
        }
        if (same) return;
        std::string text = "expected:\n";
        for (const auto& e : expected) text += "  [" + e + "]\n";
        text += "logged:\n";
        for (const auto& a : actual) text += "  [" + a + "]\n";
        ADD_FAILURE() << text;
    }

    static bool Logged(const std::string& text) {
        for (const auto& line : Lines())
            if (line == text) return true;
        return false;
    }

    // The lines of one game's complete download; its pictures wait in "incoming" until the set is in.
    LogPattern GameLines(const std::string& name) const {
        return {"Downloading video " + name, "Downloaded video for " + name,
                "Downloaded icon for " + name + " and saved to: " + data + "/incoming/" + name + "_icon.png",
                "Downloaded feature image for " + name + " and saved to: " + data + "/incoming/" + name +
                    "_feature.png"};
    }

    // The creative files of a game in the data folder (not those waiting in "incoming").
    int FilesOf(const std::string& name) const {
        int files = 0;
        for (const char* suffix : {".mp4", "_icon.png", "_feature.png"})
            files += File::Exists(data + "/" + name + suffix) ? 1 : 0;
        return files;
    }

    static std::shared_ptr<MainJSONData> Live() { return SaveData::Instance->mainJSON; }

    TempDir root;
    std::string data;
    TestHttpServer server;
    GameObject* ads = nullptr;
    GameObject* crossAds = nullptr;
};

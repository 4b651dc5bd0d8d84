#include "remoteconfig/GameRemoteServer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/EditorAttributes.h"
#include "core/SaveData.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/media/Texture.h"
#include "engine/net/HttpWait.h"
#include "engine/platform/Application.h"
#include "engine/scene/World.h"
#include "remoteconfig/CreativeFiles.h"
#include "remoteconfig/GameMetaLoader.h"
#include "remoteconfig/MetaExport.h"

namespace {

constexpr const char* kVersionKey = "MainJSONVersion";

// The body as a document; null for an empty body. Text that is not a document throws JsonError.
std::shared_ptr<MainJSONData> ParseDocument(const std::string& body) {
    if (body.empty()) return nullptr;
    auto document = std::make_shared<MainJSONData>();
    FromJsonOverwrite(body, *document);
    return document;
}

std::vector<uint8_t> Bytes(const std::string& body) {
    return std::vector<uint8_t>(body.begin(), body.end());
}

// The version string as a number: the whole text, surrounding blanks allowed, like "1.5".
float ParseVersion(const std::string& text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first < last && (*first == ' ' || *first == '\t')) ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
    float value = 0;
#ifdef __EMSCRIPTEN__
    // The browser's C++ library has no floating-point from_chars; strtof reads the same decimal text
    // (a sign, blanks and hex forms are refused up front, as from_chars refuses them).
    const std::string number(first, last);
    char* end = nullptr;
    if (number.find_first_of("+xX \t") == std::string::npos) value = std::strtof(number.c_str(), &end);
    const bool read = end == number.c_str() + number.size() && std::isfinite(value);
    if (first == last || !read)
#else
    auto [end, ec] = std::from_chars(first, last, value);
    if (first == last || ec != std::errc() || end != last)
#endif
        throw std::runtime_error("the application version \"" + text + "\" is not a number");
    return value;
}

// A downloaded picture, re-encoded as PNG and written whole; throws naming what could not be encoded.
void SavePicture(const Texture& picture, const std::string& path, const std::string& what) {
    std::vector<uint8_t> png = picture.EncodePNG();
    if (png.empty()) throw std::runtime_error("cannot encode " + what + " as PNG");
    File::WriteAllBytes(path, png);
}

// A downloaded picture decoded within its cap of pixels; null with the reason in *error.
std::shared_ptr<Texture> Picture(const HttpResult& download, int64_t pixelCap, std::string* error) {
    if (!download.success) {
        *error = download.error;
        return nullptr;
    }
    std::string why;
    const auto* first = reinterpret_cast<const uint8_t*>(download.body.data());
    auto picture = Texture::Decode(std::span(first, download.body.size()), pixelCap, &why);
    if (!picture) *error = "body is not a usable image: " + why;
    return picture;
}

std::shared_ptr<AdsDetails> EmptyDetails() {
    auto details = std::make_shared<AdsDetails>();
    details->games.emplace();
    return details;
}

}  // namespace

void GameRemoteServer::Register(ClassBinder<GameRemoteServer>& c) {
    URLValidationAttribute("Invalid URL. Please provide a valid URL.")
        .ApplyTo(c.Field("mainJsonFileUrl", &GameRemoteServer::mainJsonFileUrl));
    c.Field("mainData", &GameRemoteServer::mainData);
    c.Field("adsController", &GameRemoteServer::adsController);
    c.Field("crossAdsController", &GameRemoteServer::crossAdsController);
    c.Operation("ExportToJson", &GameRemoteServer::ExportToJson);
    c.Operation("OpenFileLocation", &GameRemoteServer::OpenFileLocation);
}

void GameRemoteServer::Start() {
    StartRoutine(StartUpSync());
}

Routine GameRemoteServer::StartUpSync() {
    DontDestroyOnLoad(gameObject());
    co_await WaitSeconds(1);

    storedVersion = Prefs::GetInt(kVersionKey, 0);
    std::shared_ptr<MainJSONData> previous = GameMetaLoader::Instance().GetGameMeta();
    if (previous && previous->isAllAdsDownloaded) {
        currentIndex = 0;
        if (storedVersion != 0) {
            StartRoutine(CheckVersionAndUpdate());
        } else {
            MakeLive(mainData);
            StartRoutine(DownloadMainJSON());
        }
    } else {
        storedVersion = 0;
        currentIndex = 0;
        MakeLive(mainData);
        StartRoutine(DownloadMainJSON());
    }

    // The ad objects come on whether or not the download has finished.
    co_await WaitSeconds(2);
    if (GameObject* ads = adsController.Get()) ads->SetActive(true);
    if (GameObject* crossAds = crossAdsController.Get()) crossAds->SetActive(true);
}

Routine GameRemoteServer::DownloadMainJSON() {
    HttpResult response = co_await HttpGet(mainJsonFileUrl, HttpBodyKind::Document);
    if (!response.success) {
        Log::Info("Failed to download main JSON file: " + response.error);
        co_return;
    }
    try {
        Log::Info("Downloaded main JSON file saved  ");
        std::shared_ptr<MainJSONData> downloaded = ParseDocument(response.body);
        if (!downloaded) {
            Log::Info("The main JSON file is empty; the current document stays.");
            co_return;
        }
        mainData = downloaded;
        Log::Info("MainJSONData");

        // Without house ads there is nothing to download; the built-in document stays live.
        if (!mainData->enableCrossPromotion) co_return;
        if (!mainData->games) {
            Log::Info("Failed to deserialize main JSON data.");
            co_return;
        }
        Prefs::SetInt(kVersionKey, mainData->version);
        DeletePreviouslyDownloadedVideos();
        adsDetail = EmptyDetails();
        Log::Info("MainJSONData");

        if (mainData->games->empty()) {
            Log::Info("No games found in the JSON file.");
            co_return;
        }
        TakeAtMostMaxGames();
        syncBytes_ = 0;
        StartRoutine(DownloadAds((*mainData->games)[currentIndex], adsDetail));
    } catch (const std::exception& e) {
        Log::Info(e.what());
    }
}

Routine GameRemoteServer::CheckVersionAndUpdate() {
    HttpResult response = co_await HttpGet(mainJsonFileUrl, HttpBodyKind::Document);
    try {
        if (!response.success) {
            Log::Info("Failed to check version: " + response.error);
        } else {
            std::shared_ptr<MainJSONData> downloaded = ParseDocument(response.body);
            if (downloaded) mainData = downloaded;
            if (!downloaded || mainData->version <= storedVersion) {
                Log::Info("No new version available.");
            } else {
                Prefs::SetInt(kVersionKey, mainData->version);
                DeletePreviouslyDownloadedVideos();
                auto details = EmptyDetails();
                // Without house ads the previous document stays live, its creatives gone.
                if (mainData->enableCrossPromotion) {
                    if (!mainData->games || mainData->games->empty())
                        Log::Info("No games found in the JSON file.");
                    else {
                        TakeAtMostMaxGames();
                        syncBytes_ = 0;
                        StartRoutine(DownloadAds((*mainData->games)[currentIndex], details));
                    }
                }
            }
        }
        ApplyAppVersionRule();
    } catch (const std::exception& e) {
        Log::Info(e.what());
    }
}

void GameRemoteServer::DeletePreviouslyDownloadedVideos() {
    std::shared_ptr<MainJSONData> previous = GameMetaLoader::Instance().GetGameMeta();
    if (!previous) {
        Log::Info("Load Meta3");
        return;
    }
    Log::Info("Load Meta2");
    if (!previous->games) {
        Log::Info("Load Meta3");
        return;
    }
    Log::Info("Load Meta3");

    struct Pass {
        const char* suffix;
        std::optional<std::string> GameInfo::*path;
    };
    static const Pass passes[] = {{".mp4", &GameInfo::localVideoPath},
                                  {"_icon.png", &GameInfo::localIconPath},
                                  {"_feature.png", &GameInfo::localfeaturePath}};
    try {
        for (const Pass& pass : passes) {
            for (const std::shared_ptr<GameInfo>& game : *previous->games) {
                if (!game) continue;
                // A name that is no plain file name never had files of ours: nothing to delete.
                if (auto file = CreativePath(game->gameName.value_or(""), pass.suffix);
                    file && File::Exists(*file))
                    File::Delete(*file);
                (*game).*pass.path = "";
            }
        }
        MakeLive(previous);
    } catch (const std::exception& e) {
        Log::Info(std::string("Error loading JSON: ") + e.what());
    }
    Log::Info("Load Meta3");
}

Routine GameRemoteServer::DownloadAds(std::shared_ptr<GameInfo> game,
                                      std::shared_ptr<AdsDetails> videoDetails) {
    try {
        const std::string name = game && game->gameName ? *game->gameName : "";
        const auto videoPath = CreativePath(name, ".mp4");
        const auto iconPath = CreativePath(name, "_icon.png");
        const auto featurePath = CreativePath(name, "_feature.png");
        if (!game || !videoPath || !iconPath || !featurePath) {
            // The name comes from the network: it must not lead a file outside the data folder.
            Log::Info("Invalid game name for a creative file: " + QuotedFileName(name));
            mainData->isAllAdsDownloaded = false;
            co_return;
        }

        HttpResult video = co_await HttpGet(game->videoUrl.value_or(""), HttpBodyKind::Video);
        if (!video.success) {
            Log::Info("Failed to download video for " + name + ": " + video.error);
            mainData->isAllAdsDownloaded = false;
            co_return;
        }
        if (!WithinSyncCap(video.body.size(), name)) co_return;
        Log::Info("Downloading video " + name);
        File::WriteAllBytes(*videoPath, Bytes(video.body));
        game->localVideoPath = *videoPath;
        game->isDownloaded = true;
        Log::Info("Downloaded video for " + name);

        // Pictures are decoded here, within the cap of their kind, checked before decoding.
        HttpResult iconDownload = co_await HttpGet(game->iconUrl.value_or(""), HttpBodyKind::Image);
        std::string why;
        auto icon = Picture(iconDownload, iconPixels, &why);
        if (!icon) {
            mainData->isAllAdsDownloaded = false;
            Log::Info("Failed to download app icon for " + name + ": " + why);
            co_return;
        }
        if (!WithinSyncCap(iconDownload.body.size(), name)) co_return;
        SavePicture(*icon, *iconPath, "the icon of " + name);
        game->localIconPath = *iconPath;
        Log::Info("Downloaded icon for " + name + " and saved to: " + *iconPath);

        HttpResult featureDownload = co_await HttpGet(game->featureUrl.value_or(""), HttpBodyKind::Image);
        auto feature = Picture(featureDownload, featurePixels, &why);
        if (!feature) {
            mainData->isAllAdsDownloaded = false;
            Log::Info("Failed to download feature image for " + name + ": " + why);
            co_return;
        }
        if (!WithinSyncCap(featureDownload.body.size(), name)) co_return;
        SavePicture(*feature, *featurePath, "the feature image of " + name);
        game->localfeaturePath = *featurePath;
        Log::Info("Downloaded feature image for " + name + " and saved to: " + *featurePath);

        if (!videoDetails->games) videoDetails->games.emplace();
        videoDetails->games->push_back(game);

        ++currentIndex;
        const auto& games = mainData->games;
        if (games && currentIndex < static_cast<int32_t>(games->size())) {
            StartRoutine(DownloadAds((*games)[currentIndex], videoDetails));
            co_return;
        }

        FinishChain();
    } catch (const std::exception& e) {
        Log::Info(e.what());
    }
}

void GameRemoteServer::FinishChain() {
    Log::Info("All videos downloaded.");
    mainData->isAllAdsDownloaded = true;
    MakeLive(mainData);
    try {
        ApplyAppVersionRule();
        GameMetaLoader::Instance().LoadGameMeta();
        Log::Info("Video details saved to Resources folder.");
    } catch (const std::exception& e) {
        Log::Info(std::string("Error loading JSON: ") + e.what());
    }
}

void GameRemoteServer::TakeAtMostMaxGames() {
    auto& games = *mainData->games;
    if (games.size() <= maxGames) return;
    Log::Info("The main JSON file lists " + std::to_string(games.size()) + " games; only the first " +
              std::to_string(maxGames) + " are taken.");
    games.resize(maxGames);
}

bool GameRemoteServer::WithinSyncCap(size_t bytes, const std::string& name) {
    syncBytes_ += bytes;
    if (syncBytes_ <= maxSyncBytes) return true;
    // The document keeps the games complete so far and goes live with them: a start that took the
    // whole list again would download past the cap at every start.
    auto& games = *mainData->games;
    const size_t complete = static_cast<size_t>(currentIndex);
    if (complete < games.size() && games[complete]) {
        // What the game cut short wrote goes, unless a complete game of the same name shares it.
        std::vector<std::string> kept;
        for (size_t i = 0; i < complete; ++i)
            if (games[i])
                for (const auto* path :
                     {&games[i]->localVideoPath, &games[i]->localIconPath, &games[i]->localfeaturePath})
                    kept.push_back(path->value_or(""));
        GameInfo& cut = *games[complete];
        for (auto* path : {&cut.localVideoPath, &cut.localIconPath, &cut.localfeaturePath}) {
            const std::string file = path->value_or("");
            if (!file.empty() && std::find(kept.begin(), kept.end(), file) == kept.end() &&
                File::Exists(file))
                File::Delete(file);
            *path = "";
        }
    }
    Log::Info("Download cap of " + std::to_string(maxSyncBytes) + " bytes for one sync passed at " + name +
              "; the document keeps the " + std::to_string(complete) + " games downloaded before it.");
    games.resize(complete);
    FinishChain();
    return false;
}

void GameRemoteServer::ExportToJson() {
    ExportMeta(mainData, SavingPath(), LogLevel::Info);
}

void GameRemoteServer::OpenFileLocation() {
    OpenMetaExportFolder(SavingPath());
}

std::string GameRemoteServer::SavingPath() const {
    return MetaExportCopyPath();
}

void GameRemoteServer::MakeLive(const std::shared_ptr<MainJSONData>& document) {
    // Every reader expects a live document; a scene without a built-in one keeps the current one.
    if (SaveData::Instance && document) SaveData::Instance->mainJSON = document;
}

void GameRemoteServer::ApplyAppVersionRule() {
    const std::string versionText = Application::version();
    const float appVersion = ParseVersion(versionText);
    if (!SaveData::Instance || !SaveData::Instance->mainJSON) return;
    MainJSONData& live = *SaveData::Instance->mainJSON;
    if (live.appVersion < appVersion) {
        Log::Info(versionText + "   Version ");
        live.enableAds = false;
    }
}

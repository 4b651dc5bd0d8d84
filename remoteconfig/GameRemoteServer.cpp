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
#include "engine/media/VideoDecoder.h"
#include "engine/net/HttpWait.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "remoteconfig/CreativeFiles.h"
#include "remoteconfig/GameMetaLoader.h"
#include "remoteconfig/MetaExport.h"

namespace {

constexpr const char* kVersionKey = "MainJSONVersion";
// Validators of the response whose document is live with its complete set, for a conditional fetch.
constexpr const char* kEtagKey = "MainJSONETag";
constexpr const char* kLastModifiedKey = "MainJSONLastModified";
constexpr long kNotModified = 304;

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

// Empty when the file opens as a video; otherwise why not. A set counts only with videos that play.
// A build that cannot play videos at all takes them unchecked: its house ads still show the pictures.
std::string VideoProblem(const std::string& path) {
    if (!VideoDecoder::Available()) return {};
    VideoDecoder decoder;
    std::string why;
    if (decoder.Open(path, &why)) return {};
    return why.empty() ? "it does not open" : why;
}

// True when every game of the document has its three creative files on disk.
bool CreativesOnDisk(const MainJSONData& document) {
    if (!document.games) return true;
    for (const std::shared_ptr<GameInfo>& game : *document.games) {
        if (!game) continue;
        for (const auto* path : {&game->localVideoPath, &game->localIconPath, &game->localfeaturePath}) {
            auto file = ResolveStoredCreativePath(path->value_or(""));
            if (!file || !File::Exists(*file)) return false;
        }
    }
    return true;
}

// The two pictures of a game, downloaded one after the other in the same way.
struct PictureKind {
    std::optional<std::string> GameInfo::*url;
    std::optional<std::string> GameInfo::*localPath;
    const char* suffix;
    int64_t pixelCap;
    const char* failed;  // "Failed to download " + this + " for NAME: ..."
    const char* saved;   // "Downloaded " + this + " for NAME and saved to: ..."
};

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
    bool complete = previous && previous->isAllAdsDownloaded;
    if (complete && !CreativesOnDisk(*previous)) {
        // A set whose files went (an older game cut an update short, or someone cleared the folder)
        // would leave the house ads blank until the publisher raised the version.
        Log::Info("The creatives of the live document are not all on disk; they are downloaded again.");
        complete = false;
    }
    if (complete) {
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
        Log::Debug("MainJSONData");

        // Without house ads there is nothing to download; the built-in document stays live.
        if (!mainData->enableCrossPromotion) co_return;
        if (!mainData->games) {
            Log::Info("Failed to deserialize main JSON data.");
            co_return;
        }
        DeletePreviouslyDownloadedVideos();
        adsDetail = EmptyDetails();
        Log::Debug("MainJSONData");

        if (mainData->games->empty()) {
            Log::Info("No games found in the JSON file.");
            co_return;
        }
        documentEtag_ = response.etag;
        documentLastModified_ = response.lastModified;
        StartChain(adsDetail);
    } catch (const std::exception& e) {
        Log::Info(e.what());
    }
}

Routine GameRemoteServer::CheckVersionAndUpdate() {
    HttpResult response = co_await HttpGet(mainJsonFileUrl, HttpBodyKind::Document, ConditionalHeaders());
    try {
        if (!response.success) {
            Log::Info("Failed to check version: " + response.error);
        } else if (response.status == kNotModified) {
            // The document the live set came from: no new version, and no body travelled.
            Log::Info("No new version available.");
        } else {
            std::shared_ptr<MainJSONData> downloaded = ParseDocument(response.body);
            if (downloaded) mainData = downloaded;
            if (!downloaded || mainData->version <= storedVersion) {
                Log::Info("No new version available.");
            } else {
                DeletePreviouslyDownloadedVideos();
                auto details = EmptyDetails();  // this run's, not kept in adsDetail
                // Without house ads the previous document stays live with its creatives.
                if (mainData->enableCrossPromotion) {
                    if (!mainData->games || mainData->games->empty()) {
                        Log::Info("No games found in the JSON file.");
                    } else {
                        documentEtag_ = response.etag;
                        documentLastModified_ = response.lastModified;
                        StartChain(details);
                    }
                }
            }
        }
        ApplyAppVersionRule();
    } catch (const std::exception& e) {
        Log::Info(e.what());
    }
}

std::vector<std::string> GameRemoteServer::ConditionalHeaders() {
    std::vector<std::string> headers;
    if (std::string etag = Prefs::GetString(kEtagKey); !etag.empty())
        headers.push_back("If-None-Match: " + etag);
    if (std::string modified = Prefs::GetString(kLastModifiedKey); !modified.empty())
        headers.push_back("If-Modified-Since: " + modified);
    return headers;
}

void GameRemoteServer::DeletePreviouslyDownloadedVideos() {
    retiring_ = nullptr;
    std::shared_ptr<MainJSONData> previous = GameMetaLoader::Instance().GetGameMeta();
    if (!previous) {
        Log::Debug("Load Meta3");
        return;
    }
    Log::Debug("Load Meta2");
    if (!previous->games) {
        Log::Debug("Load Meta3");
        return;
    }
    Log::Debug("Load Meta3");
    // Its files go when the new set is complete (DeleteRetiredCreatives); until then it stays as it is.
    retiring_ = previous;
    Log::Debug("Load Meta3");
}

void GameRemoteServer::DeleteRetiredCreatives(const std::vector<std::string>& inUse) {
    std::shared_ptr<MainJSONData> previous = std::move(retiring_);
    if (!previous || !previous->games) return;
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
                    file && File::Exists(*file) &&
                    std::find(inUse.begin(), inUse.end(), *file) == inUse.end())
                    File::Delete(*file);
                (*game).*pass.path = "";
            }
        }
    } catch (const std::exception& e) {
        Log::Info(std::string("Error loading JSON: ") + e.what());
    }
}

void GameRemoteServer::StartChain(std::shared_ptr<AdsDetails> details) {
    TakeAtMostMaxGames();
    syncBytes_ = 0;
    ClearStagedCreatives();
    StartRoutine(DownloadAds((*mainData->games)[currentIndex], std::move(details)));
}

Routine GameRemoteServer::DownloadAds(std::shared_ptr<GameInfo> game,
                                      std::shared_ptr<AdsDetails> videoDetails) {
    try {
        const std::string name = game && game->gameName ? *game->gameName : "";
        const auto videoPath = StagedCreativePath(name, ".mp4");
        if (!game || !videoPath || !CreativePath(name, ".mp4")) {
            // The name comes from the network: it must not lead a file outside the data folder.
            Log::Info("Invalid game name for a creative file: " + QuotedFileName(name));
            ChainFailed();
            co_return;
        }

        HttpResult video = co_await HttpGet(game->videoUrl.value_or(""), HttpBodyKind::Video);
        if (!video.success) {
            Log::Info("Failed to download video for " + name + ": " + video.error);
            ChainFailed();
            co_return;
        }
        if (!WithinSyncCap(video.body.size(), name)) co_return;
        Log::Info("Downloading video " + name);
        File::WriteAllBytes(*videoPath, Bytes(video.body));
        if (std::string why = VideoProblem(*videoPath); !why.empty()) {
            File::Delete(*videoPath);
            Log::Info("Failed to download video for " + name + ": body is not a usable video: " + why);
            ChainFailed();
            co_return;
        }
        game->localVideoPath = *videoPath;
        game->isDownloaded = true;
        Log::Info("Downloaded video for " + name);

        // Pictures are decoded here, within the cap of their kind, checked before decoding.
        static const PictureKind pictures[] = {
            {&GameInfo::iconUrl, &GameInfo::localIconPath, "_icon.png", iconPixels, "app icon", "icon"},
            {&GameInfo::featureUrl, &GameInfo::localfeaturePath, "_feature.png", featurePixels,
             "feature image", "feature image"}};
        for (const PictureKind& kind : pictures) {
            HttpResult download = co_await HttpGet(((*game).*kind.url).value_or(""), HttpBodyKind::Image);
            std::string why;
            auto picture = Picture(download, kind.pixelCap, &why);
            if (!picture) {
                ChainFailed();
                Log::Info(std::string("Failed to download ") + kind.failed + " for " + name + ": " + why);
                co_return;
            }
            if (!WithinSyncCap(download.body.size(), name)) co_return;
            const std::string path = *StagedCreativePath(name, kind.suffix);
            SavePicture(*picture, path, std::string("the ") + kind.saved + " of " + name);
            (*game).*kind.localPath = path;
            Log::Info(std::string("Downloaded ") + kind.saved + " for " + name + " and saved to: " + path);
        }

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
        ChainFailed();
    }
}

void GameRemoteServer::ChainFailed() {
    mainData->isAllAdsDownloaded = false;
    RemoveStagedCreatives();
}

void GameRemoteServer::FinishChain() {
    Log::Info("All videos downloaded.");
    // The set is complete: its files move in from "incoming" (each over any previous file of its
    // name), then what is left of the previous set goes.
    std::vector<std::string> inUse;
    for (const std::shared_ptr<GameInfo>& game : *mainData->games) {
        if (!game) continue;
        const std::string name = game->gameName.value_or("");
        for (auto [path, suffix] :
             {std::pair{&game->localVideoPath, ".mp4"}, std::pair{&game->localIconPath, "_icon.png"},
              std::pair{&game->localfeaturePath, "_feature.png"}}) {
            const auto staged = StagedCreativePath(name, suffix);
            const auto target = CreativePath(name, suffix);
            if (!staged || !target) continue;
            if (File::Exists(*staged)) PromoteStagedCreative(*staged, *target);
            *path = *target;
            inUse.push_back(*target);
        }
    }
    RemoveStagedCreatives();
    DeleteRetiredCreatives(inUse);
    mainData->isAllAdsDownloaded = true;
    MakeLive(mainData);
    // Only now does the version count as downloaded; its validators serve the next conditional fetch.
    Prefs::SetInt(kVersionKey, mainData->version);
    for (auto [key, value] :
         {std::pair{kEtagKey, &documentEtag_}, std::pair{kLastModifiedKey, &documentLastModified_}}) {
        if (value->empty())
            Prefs::DeleteKey(key);
        else
            Prefs::SetString(key, *value);
    }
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
    // whole list again would download past the cap at every start. What the game cut short staged
    // goes with the "incoming" folder.
    auto& games = *mainData->games;
    const size_t complete = static_cast<size_t>(currentIndex);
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
        Log::Debug(versionText + "   Version ");
        live.enableAds = false;
    }
}

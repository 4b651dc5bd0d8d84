#pragma once
// The start-up sync of the configuration document. At every start it fetches the remote document and
// either takes it (no complete set of creatives yet) or only checks whether it carries a higher version;
// when it takes one it downloads every promoted game's video, icon and feature image into the data
// folder's "incoming" folder, and once the whole set is in replaces the previous creatives with them
// and makes the new document live. A set cut short leaves the previous one live and untouched, and the
// next start tries the new version again. Three seconds after it starts it switches on the network-ad
// and house-ad objects.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/AdsDetails.h"
#include "core/GameInfo.h"
#include "core/MainJSONData.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/time/Routine.h"

class GameRemoteServer : public Component {
public:
    // What one document may make a phone download and keep (see docs/DEPARTURES.md): past a cap the
    // chain ends with a log line and the document keeps the games already complete.
    static constexpr size_t defaultMaxGames = 20;                     // promoted games taken
    static constexpr size_t defaultMaxSyncBytes = size_t{100} << 20;  // creative bytes of one sync
    static constexpr int64_t iconPixels = int64_t{1024} * 1024;       // an icon's width x height
    static constexpr int64_t featurePixels = int64_t{2048} * 2048;    // a feature picture's

    std::string mainJsonFileUrl;              // address of the remote document (a setting)
    std::shared_ptr<MainJSONData> mainData =  // the built-in document, then the remote one
        std::make_shared<MainJSONData>();
    int32_t storedVersion = 0;              // "MainJSONVersion" as read at start-up
    int32_t currentIndex = 0;               // index in mainData->games of the game downloading
    std::shared_ptr<AdsDetails> adsDetail;  // games completed during a full download
    Handle<GameObject> adsController;       // object of the network-ad controller
    Handle<GameObject> crossAdsController;  // object of the house-ad presenter
    size_t maxGames = defaultMaxGames;      // not a scene field: tests shrink the caps
    size_t maxSyncBytes = defaultMaxSyncBytes;

    // Binds the scene fields and the authoring operations.
    static void Register(ClassBinder<GameRemoteServer>& c);

    // Starts the start-up sync routine.
    void Start() override;

    // Full download: fetch the document and take it whatever its version.
    Routine DownloadMainJSON();
    // Version check: fetch the document and take it only when its version is higher than the stored one.
    Routine CheckVersionAndUpdate();
    // Marks the loader's cached document as the one whose creative files go (and whose local paths
    // are cleared) when the new set is complete; nothing is deleted before that.
    void DeletePreviouslyDownloadedVideos();
    // One link of the creative chain: the three files of game, then the next game's link.
    Routine DownloadAds(std::shared_ptr<GameInfo> game, std::shared_ptr<AdsDetails> videoDetails);

    // Authoring: writes mainData as indented JSON to the project's resources and the data folder.
    void ExportToJson();
    // Authoring: opens the folder of the data-folder copy when there is one.
    void OpenFileLocation();

private:
    Routine StartUpSync();           // once per start: decide, download, switch the ad objects on
    std::string SavingPath() const;  // the data-folder copy of the export
    static void MakeLive(const std::shared_ptr<MainJSONData>& document);  // the save record's mainJSON
    static void ApplyAppVersionRule();  // an older live document switches network ads off
    void TakeAtMostMaxGames();          // cuts mainData's list to maxGames, with a log line
    // Counts bytes against maxSyncBytes; false (logged) when they go past it.
    bool WithinSyncCap(size_t bytes, const std::string& name);
    void FinishChain();  // every listed game complete: the document goes live
    // The first link, into an empty "incoming" folder; details collects the complete games.
    void StartChain(std::shared_ptr<AdsDetails> details);
    // The stored validators as request headers for a conditional fetch of the document.
    static std::vector<std::string> ConditionalHeaders();
    void ChainFailed();  // the set stays incomplete: what it staged goes, the live set stays
    // The files of the document marked by DeletePreviouslyDownloadedVideos, but those in inUse.
    void DeleteRetiredCreatives(const std::vector<std::string>& inUse);

    size_t syncBytes_ = 0;                    // creative bytes downloaded by the running chain
    std::shared_ptr<MainJSONData> retiring_;  // the document whose files go when the set is complete
    std::string documentEtag_;                // validators of the document response being downloaded
    std::string documentLastModified_;
};

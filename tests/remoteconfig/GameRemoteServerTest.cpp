// The start-up sync: which document it takes, what it downloads and deletes, and what stays live.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "RemoteSyncFixture.h"
#include "engine/io/Paths.h"
#include "engine/scene/SceneManager.h"
#include "remoteconfig/CreativeFiles.h"
#include "remoteconfig/GameRemoteServer.h"
#include "support/NamedParam.h"

using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// The frame counts add up to 9, 12, 29 and 32: one pair on either side of the one-second mark, the
// other on either side of the three-second mark. Checking before and after each mark shows that a
// change comes neither early nor late, without tying the test to one exact frame.
TEST_F(RemoteSyncTest, FirstStartMakesTheBuiltInDocumentLiveAtOneSecondAndTheAdObjectsActiveAtThree) {
    server.Drip("/gameMeta.json", 16, 2, 2000ms);  // the document is still on its way at 3 s
    auto previous = Live();
    auto builtIn = std::make_shared<MainJSONData>();
    GameRemoteServer* sync = Launch(builtIn);

    Frames(9);
    EXPECT_EQ(Live(), previous);
    Frames(3);
    EXPECT_EQ(Live(), builtIn);
    EXPECT_EQ(sync->gameObject()->scene(), &SceneManager::PersistentScene());
    Frames(17);
    EXPECT_FALSE(ads->activeSelf());
    EXPECT_FALSE(crossAds->activeSelf());
    Frames(3);
    EXPECT_TRUE(ads->activeSelf());
    EXPECT_TRUE(crossAds->activeSelf());
    EXPECT_TRUE(Lines().empty());  // no answer yet
    EXPECT_FALSE(Prefs::HasKey("MainJSONVersion"));
}

TEST_F(RemoteSyncTest, FirstStartDownloadsEveryCreativeThenMakesTheRemoteDocumentLive) {
    ServeCreatives("A", "video of A");
    ServeCreatives("B", "video of B");
    ServeDocument(Remote(3, true, std::vector{GameEntry("A"), GameEntry("B")}));
    auto builtIn = std::make_shared<MainJSONData>();
    builtIn->appVersion = 1;
    GameRemoteServer* sync = Launch(builtIn);
    RunToEnd();

    // The default document of a fresh install has no game list: nothing to delete, nothing made live.
    ExpectLines(
        Concat({kFullStart, kDeleteNoGames, {"MainJSONData"}, GameLines("A"), GameLines("B"), kChainEnd}));
    EXPECT_EQ(Prefs::GetInt("MainJSONVersion"), 3);
    auto live = Live();
    ASSERT_NE(live, builtIn);
    EXPECT_EQ(live, sync->mainData);
    // Live(), the sync and the loader's cache must hold one and the same object. The comparison is
    // by pointer, so an equal copy would fail.
    EXPECT_EQ(GameMetaLoader::Instance().mainJSON, live);
    EXPECT_TRUE(live->isAllAdsDownloaded);
    EXPECT_TRUE(live->enableAds);
    ASSERT_TRUE(live->games && live->games->size() == 2);
    ASSERT_TRUE(sync->adsDetail && sync->adsDetail->games);
    EXPECT_EQ(*sync->adsDetail->games, *live->games);  // the same records, not copies
    for (const auto& game : *live->games) {
        const std::string name = *game->gameName;
        EXPECT_TRUE(game->isDownloaded);
        // The local names derive from the game's name: game A gives A.mp4, A_icon.png and
        // A_feature.png directly in the data folder.
        EXPECT_EQ(game->localVideoPath, data + "/" + name + ".mp4");
        EXPECT_EQ(game->localIconPath, data + "/" + name + "_icon.png");
        EXPECT_EQ(game->localfeaturePath, data + "/" + name + "_feature.png");
        EXPECT_EQ(File::ReadAllText(*game->localVideoPath), Video("video of " + name));
        auto icon = Texture::LoadFile(*game->localIconPath);
        auto feature = Texture::LoadFile(*game->localfeaturePath);
        ASSERT_TRUE(icon && feature);
        // The icon is expected to be 4 pixels wide and the feature image 8, so a mix-up of the two
        // downloads would show here.
        EXPECT_EQ(icon->width(), 4);
        EXPECT_EQ(feature->width(), 8);
    }
}

// Which start takes the remote document: a complete set leads to the version check, else a full download.
struct TakeCase {
    const char* name;
    bool complete;
    // Written to MainJSONVersion before the start. A 0 plays the part of nothing stored and sends
    // even a complete set down the full download.
    int stored;
    int remote;
    // The expected path: true when the previous set is complete and a version above 0 is stored.
    bool versionCheck;
    // The expected result. On the version check the remote number must be above the stored one; a
    // full download takes the number that arrives, even 3 over a stored 5.
    bool taken;
};

class RemoteSyncTakeTest : public RemoteSyncTest, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(RemoteSyncTakeTest, TakesTheDocumentOnlyWhenItShould) {
    const TakeCase& c = GetParam();
    Prefs::SetInt("MainJSONVersion", c.stored);
    auto previous = PutPrevious(c.complete);
    ServeCreatives("New", "new video");
    ServeDocument(Remote(c.remote, true, std::vector{GameEntry("New")}));
    auto builtIn = std::make_shared<MainJSONData>();
    GameRemoteServer* sync = Launch(builtIn);
    RunToEnd();

    EXPECT_EQ(sync->mainData->version, c.remote);  // a parsed document always replaces mainData
    // Not taken means that nothing moved: the live document, the old files, a stored path and the
    // version number must be as before, and no file of the new game may exist.
    if (!c.taken) {
        ExpectLines({"No new version available."});
        EXPECT_EQ(Live(), previous);
        EXPECT_TRUE(OldFilesExist());
        EXPECT_EQ((*previous->games)[0]->localVideoPath, data + "/Old.mp4");
        EXPECT_EQ(Prefs::GetInt("MainJSONVersion"), c.stored);
        EXPECT_FALSE(File::Exists(data + "/New.mp4"));
        return;
    }
    // The two paths log differently: the version check has neither kFullStart nor the MainJSONData
    // line, so an empty LogPattern stands in for them. CompleteStored5Remote6 therefore expects
    // kDeleteWithGames, the lines of New and kChainEnd.
    ExpectLines(
        Concat({c.versionCheck ? LogPattern{} : kFullStart, kDeleteWithGames,
                c.versionCheck ? LogPattern{} : LogPattern{"MainJSONData"}, GameLines("New"), kChainEnd}));
    // The remote number is stored even when it is the lower one: IncompleteStored5Remote3 goes
    // from 5 down to 3.
    EXPECT_EQ(Prefs::GetInt("MainJSONVersion"), c.remote);
    EXPECT_TRUE(NoOldFiles());
    // The test's own pointer keeps the replaced document alive, so its record can still be read.
    // Retiring the set turns the three paths into empty strings, not into nullopt.
    const GameInfo& old = *(*previous->games)[0];
    EXPECT_EQ(old.localVideoPath, "");
    EXPECT_EQ(old.localIconPath, "");
    EXPECT_EQ(old.localfeaturePath, "");
    EXPECT_TRUE(old.isDownloaded);  // left as it was
    EXPECT_EQ(Live(), sync->mainData);
    EXPECT_TRUE(Live()->isAllAdsDownloaded);
    EXPECT_EQ(File::ReadAllText(data + "/New.mp4"), Video("new video"));
    // Downloads are staged in incoming, and the folder itself must be gone once the set is
    // complete.
    EXPECT_FALSE(File::DirectoryExists(data + "/incoming"));
}

// With 5 stored and a complete set, 4 and 5 are refused and 6 is taken, so an equal number is no
// update. The last two rows show the ways into the full download, a stored 0 and an incomplete
// set, where the numbers are not compared.
INSTANTIATE_TEST_SUITE_P(Starts, RemoteSyncTakeTest,
                         ::testing::Values(TakeCase{"CompleteStored5Remote4", true, 5, 4, true, false},
                                           TakeCase{"CompleteStored5Remote5", true, 5, 5, true, false},
                                           TakeCase{"CompleteStored5Remote6", true, 5, 6, true, true},
                                           TakeCase{"CompleteNothingStored", true, 0, 3, false, true},
                                           TakeCase{"IncompleteStored5Remote3", false, 5, 3, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Documents that do not lead to a download, on either path.
enum class LiveIs { BuiltIn, Previous };
// One row of the table below. The defaults let a row leave out what does not matter to it.
// Designated initializers must follow the order of declaration, so moving a field here breaks the
// rows.
struct OutcomeCase {
    const char* name;
    bool versionCheck = false;  // previous set complete, version 5 stored; else incomplete, nothing stored
    bool previousGames = true;  // the previous document has a game list ("Old", files on disk)
    int status = 200;
    std::string body;
    LogPattern lines;
    // On the full path the built-in document has replaced the previous one by the end; the version
    // check leaves the previous one in place.
    LiveIs live = LiveIs::Previous;
    bool enableAds = true;  // of the live document afterwards
};

class RemoteSyncOutcomeTest : public RemoteSyncTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(RemoteSyncOutcomeTest, LogsStoresDeletesAndKeepsLiveAsExpected) {
    const OutcomeCase& c = GetParam();
    if (c.versionCheck) Prefs::SetInt("MainJSONVersion", 5);
    // On the version check the previous document is older than the application: the rule shows.
    auto previous = PutPrevious(c.versionCheck, c.previousGames, c.versionCheck ? 0.5f : 1.0f);
    server.Reply("/gameMeta.json", c.status, c.body, "application/json");
    auto builtIn = std::make_shared<MainJSONData>();
    // Equal to the 1.0 that the expected lines show as the application's version, so the built-in
    // document is not older and the full-download rows keep enableAds true.
    builtIn->appVersion = 1;
    GameRemoteServer* sync = Launch(builtIn);
    RunToEnd();

    ExpectLines(c.lines);
    // No download completed: the stored version stays as it was, the previous files with it.
    if (c.versionCheck) {
        EXPECT_EQ(Prefs::GetInt("MainJSONVersion"), 5);
    } else {
        // HasKey tells a version that was never stored from a stored 0, which a read with a
        // default could not.
        EXPECT_FALSE(Prefs::HasKey("MainJSONVersion"));
    }
    if (c.previousGames) {
        // Several rows expect the kDeleteWithGames lines in the log and must still find the old
        // files here, so those lines are no sign that files have gone.
        EXPECT_TRUE(OldFilesExist()) << "old creatives";
        EXPECT_EQ((*previous->games)[0]->localIconPath, data + "/Old_icon.png");
    }
    EXPECT_EQ(Live(), c.live == LiveIs::BuiltIn ? builtIn : previous);
    // False where the rule ran on the previous document, with 0.5 against 1.0. CheckNotJson is the
    // version-check row that stays true: the parse error ends the run before the rule, as its
    // single log line shows.
    EXPECT_EQ(Live()->enableAds, c.enableAds);
    // A failed request, an empty body or text that does not open an object yields no document, so
    // the sync must still hold the one it was launched with.
    if (c.status != 200 || c.body.empty() || c.body[0] != '{') {
        EXPECT_EQ(sync->mainData, builtIn);
    }
}

// A missing list and an empty one are separate cases because the full path tells them apart:
// without a list it ends at "Failed to deserialize main JSON data.", with an empty one it gets as
// far as "No games found in the JSON file.". The version check gives the second message for both.
// Version 7 is above the stored 5, so the number is no reason to refuse either document.
const json kNoGames = {{"version", 7}, {"enableCrossPromotion", true}};
const json kEmptyGames = {{"version", 7}, {"enableCrossPromotion", true}, {"games", json::array()}};
// A game is listed here, so the outcome can be put down to the flag being false and not to an
// empty list.
const json kNoCross = {
    {"version", 7}, {"enableCrossPromotion", false}, {"games", json::array({{{"gameName", "X"}}})}};

// Nothing of a new version is stored or deleted unless its whole set downloads: a document that
// names no creatives leaves the previous set live with its files.
INSTANTIATE_TEST_SUITE_P(
    Documents, RemoteSyncOutcomeTest,
    ::testing::Values(OutcomeCase{.name = "FullRequestFails",
                                  .status = 500,
                                  .body = "down",
                                  .lines = {"Failed to download main JSON file: HTTP error 500*"},
                                  .live = LiveIs::BuiltIn},
                      OutcomeCase{.name = "FullNotJson",
                                  .status = 200,
                                  .body = "<html>",
                                  .lines = {"Downloaded main JSON file saved  ", "invalid JSON: *"},
                                  .live = LiveIs::BuiltIn},
                      OutcomeCase{.name = "FullEmptyBody",
                                  .status = 200,
                                  .body = "",
                                  .lines = {"Downloaded main JSON file saved  ",
                                            "The main JSON file is empty; the current document stays."},
                                  .live = LiveIs::BuiltIn},
                      OutcomeCase{.name = "FullCrossPromotionOff",
                                  .status = 200,
                                  .body = kNoCross.dump(),
                                  .lines = kFullStart,
                                  .live = LiveIs::BuiltIn},
                      OutcomeCase{.name = "FullNoGameList",
                                  .status = 200,
                                  .body = kNoGames.dump(),
                                  .lines = Concat({kFullStart, {"Failed to deserialize main JSON data."}}),
                                  .live = LiveIs::BuiltIn},
                      OutcomeCase{.name = "FullEmptyGameList",
                                  .status = 200,
                                  .body = kEmptyGames.dump(),
                                  .lines = Concat({kFullStart,
                                                   kDeleteWithGames,
                                                   {"MainJSONData", "No games found in the JSON file."}}),
                                  .live = LiveIs::BuiltIn},
                      OutcomeCase{.name = "FullPreviousWithoutGameList",
                                  .previousGames = false,
                                  .status = 200,
                                  .body = kEmptyGames.dump(),
                                  .lines = Concat({kFullStart,
                                                   kDeleteNoGames,
                                                   {"MainJSONData", "No games found in the JSON file."}}),
                                  .live = LiveIs::BuiltIn},
                      OutcomeCase{.name = "CheckRequestFails",
                                  .versionCheck = true,
                                  .status = 500,
                                  .body = "down",
                                  .lines = {"Failed to check version: HTTP error 500*", "1.0   Version "},
                                  .enableAds = false},
                      OutcomeCase{.name = "CheckNotJson",
                                  .versionCheck = true,
                                  .status = 200,
                                  .body = "{\"version\": ",
                                  .lines = {"invalid JSON: *"}},
                      OutcomeCase{.name = "CheckEmptyBody",
                                  .versionCheck = true,
                                  .status = 200,
                                  .body = "",
                                  .lines = {"No new version available.", "1.0   Version "},
                                  .enableAds = false},
                      OutcomeCase{.name = "CheckNotModified",
                                  .versionCheck = true,
                                  .status = 304,
                                  .body = "",
                                  .lines = {"No new version available.", "1.0   Version "},
                                  .enableAds = false},
                      OutcomeCase{.name = "CheckCrossPromotionOff",
                                  .versionCheck = true,
                                  .status = 200,
                                  .body = kNoCross.dump(),
                                  .lines = Concat({kDeleteWithGames, {"1.0   Version "}}),
                                  .enableAds = false},
                      OutcomeCase{.name = "CheckNoGameList",
                                  .versionCheck = true,
                                  .status = 200,
                                  .body = kNoGames.dump(),
                                  .lines = Concat({kDeleteWithGames,
                                                   {"No games found in the JSON file.", "1.0   Version "}}),
                                  .enableAds = false},
                      OutcomeCase{.name = "CheckEmptyGameList",
                                  .versionCheck = true,
                                  .status = 200,
                                  .body = kEmptyGames.dump(),
                                  .lines = Concat({kDeleteWithGames,
                                                   {"No games found in the JSON file.", "1.0   Version "}}),
                                  .enableAds = false}),
    [](const auto& info) { return std::string(info.param.name); });

// Three games; one creative of the second fails (or the process ends there). The chain stops, nothing of
// the new set counts, and the previous set stays live with every file and path: the next start tries the
// same version again.
struct FailureCase {
    const char* name;
    const char* missing;  // the path of B left unserved, or served as `served`
    // Three states: nullopt is answered with 404, an empty string with status 200 and no bytes,
    // and other text with 200 and that text.
    std::optional<std::string> served;
    // How the last log line must begin. The rest is left open because it can carry details, such
    // as the reason a video was refused.
    const char* line;
};

class RemoteSyncFailureTest : public RemoteSyncTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RemoteSyncFailureTest, StopsAtTheFailingGameAndKeepsThePreviousSetLive) {
    const FailureCase& c = GetParam();
    // Stored 8 against remote 9, with a complete previous set: the start goes through the version
    // check and finds a new version to download.
    Prefs::SetInt("MainJSONVersion", 8);
    auto previous = PutPrevious(true);
    // All creatives are served first and the one under test is replaced afterwards. In the other
    // order the good reply would cover the bad one.
    for (const char* g : {"A", "B", "C"}) ServeCreatives(g, std::string("video of ") + g);
    if (c.served)
        server.Reply(c.missing, 200, *c.served, "application/octet-stream");
    else
        server.Reply(c.missing, 404, "gone");
    ServeDocument(Remote(9, true, std::vector{GameEntry("A"), GameEntry("B"), GameEntry("C")}));
    GameRemoteServer* sync = Launch();
    RunToEnd();

    EXPECT_TRUE(Lines().back().starts_with(c.line)) << Lines().back();
    EXPECT_FALSE(Logged("All videos downloaded."));
    EXPECT_FALSE(sync->mainData->isAllAdsDownloaded);  // the document said true; the sync knows better
    EXPECT_EQ(Live(), previous);
    EXPECT_EQ(GameMetaLoader::Instance().mainJSON, previous);
    EXPECT_EQ(Prefs::GetInt("MainJSONVersion"), 8) << "version 9 is not downloaded";
    EXPECT_TRUE(OldFilesExist());
    const GameInfo& old = *(*previous->games)[0];
    EXPECT_EQ(old.localVideoPath, data + "/Old.mp4");
    EXPECT_EQ(old.localfeaturePath, data + "/Old_feature.png");
    // This holds for A too, although it downloaded completely: finished games wait in the staging
    // folder until the whole set is there.
    for (const char* g : {"A", "B", "C"}) EXPECT_EQ(FilesOf(g), 0) << g;
    EXPECT_FALSE(File::DirectoryExists(data + "/incoming")) << "what was staged is gone";
    // Games are fetched one after another, so no request for C's video may have gone out once B
    // has failed.
    EXPECT_EQ(server.Hits("/C/video.mp4"), 0);
    EXPECT_TRUE((*sync->mainData->games)[0]->isDownloaded) << "A was complete when the chain stopped";

    // The next start checks the version again and takes version 9 now that B's creatives are there.
    ServeCreatives("B", "video of B");
    // The second start needs a fresh engine but the old situation. After the reset and SetUp, 8 is
    // stored and the previous document made live again, which is how the first start left them.
    Engine::Reset();
    RemoteSyncTest::SetUp();
    Prefs::SetInt("MainJSONVersion", 8);
    SaveData::Instance->mainJSON = previous;
    ServeDocument(Remote(9, true, std::vector{GameEntry("A"), GameEntry("B"), GameEntry("C")}));
    Launch();
    RunToEnd();
    EXPECT_TRUE(Logged("All videos downloaded.")) << Lines().back();
    EXPECT_EQ(Prefs::GetInt("MainJSONVersion"), 9);
    EXPECT_TRUE(NoOldFiles());
    // Three files for each game: video, icon and feature image.
    for (const char* g : {"A", "B", "C"}) EXPECT_EQ(FilesOf(g), 3) << g;
}

// B is the middle game of three, so a row can show both a finished game before the failure and an
// untouched one after it. A status of 200 is not enough: an empty body, or plain text not wrapped
// by Video(), is refused just as a 404 is.
INSTANTIATE_TEST_SUITE_P(
    Creatives, RemoteSyncFailureTest,
    ::testing::Values(
        FailureCase{"Video", "/B/video.mp4", std::nullopt, "Failed to download video for B: HTTP error 404"},
        FailureCase{"EmptyVideo", "/B/video.mp4", "",
                    "Failed to download video for B: body is not a usable video: "},
        FailureCase{"VideoOfJunk", "/B/video.mp4", "video of B",
                    "Failed to download video for B: body is not a usable video: "},
        FailureCase{"Icon", "/B/icon.png", std::nullopt, "Failed to download app icon for B: HTTP error 404"},
        FailureCase{"EmptyIcon", "/B/icon.png", "",
                    "Failed to download app icon for B: body is not a usable image"},
        FailureCase{"IconNotAPicture", "/B/icon.png", "this is no picture",
                    "Failed to download app icon for B: body is not a usable image"},
        FailureCase{"Feature", "/B/feature.png", std::nullopt,
                    "Failed to download feature image for B: HTTP error 404"}),
    [](const auto& info) { return std::string(info.param.name); });

// A set marked complete whose files went (an update an older build cut short cleared its paths) is
// no complete set: the start downloads it again instead of checking the version.
TEST_F(RemoteSyncTest, ALiveSetWithoutItsFilesIsDownloadedAgain) {
    // The stored and the remote version are both 9. A version check would end with no new version,
    // so the download below proves that the start did not take that path.
    Prefs::SetInt("MainJSONVersion", 9);
    auto previous = PutPrevious(true);
    (*previous->games)[0]->localIconPath = "";
    ServeCreatives("New", "new video");
    ServeDocument(Remote(9, true, std::vector{GameEntry("New")}));
    GameRemoteServer* sync = Launch();
    RunToEnd();

    ExpectLines(
        Concat({{"The creatives of the live document are not all on disk; they are downloaded again."},
                kFullStart,
                kDeleteWithGames,
                {"MainJSONData"},
                GameLines("New"),
                kChainEnd}));
    EXPECT_EQ(Live(), sync->mainData);
    EXPECT_EQ(FilesOf("New"), 3);
    EXPECT_TRUE(NoOldFiles());
}

// Both entries are named Twin but fetch from different server folders, so they share the local
// Twin.mp4 while their contents differ.
TEST_F(RemoteSyncTest, GamesOfTheSameNameShareTheirFilesAndTheLaterDownloadWins) {
    ServeCreatives("first", "first video");
    ServeCreatives("second", "second video");
    ServeDocument(Remote(2, true, std::vector{GameEntry("Twin", "first"), GameEntry("Twin", "second")}));
    GameRemoteServer* sync = Launch();
    RunToEnd();

    // The lines of Twin appear twice: the second entry is downloaded in full and not skipped
    // because its files already exist.
    ExpectLines(Concat(
        {kFullStart, kDeleteNoGames, {"MainJSONData"}, GameLines("Twin"), GameLines("Twin"), kChainEnd}));
    EXPECT_EQ(File::ReadAllText(data + "/Twin.mp4"), Video("second video"));
    const auto& games = *sync->mainData->games;
    // Both records point at the same file, so after the second download the first game shows the
    // second game's video as well.
    EXPECT_EQ(games[0]->localVideoPath, games[1]->localVideoPath);
    EXPECT_EQ(Live(), sync->mainData);
}

// The app-version rule, on the version check (no new version) and at the end of a full download.
struct VersionCase {
    const char* name;
    // Selects which document the rule judges: the remote one after a full download when true, the
    // previous one on the version check when false.
    bool endOfChain;
    const char* appVersion;    // as the platform reports it
    float documentAppVersion;  // of the live document
    LogPattern tail;           // the last lines
    bool enableAds;
};

class AppVersionRuleTest : public RemoteSyncTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(AppVersionRuleTest, SwitchesNetworkAdsOffForAnOlderDocument) {
    const VersionCase& c = GetParam();
    Settings::Override("version", c.appVersion);
    ServeCreatives("A", "video");
    // In the first branch nothing is stored, so the remote document is downloaded and carries the
    // app version under test. In the other branch the previous document carries it, and remote 5
    // against stored 5 keeps that document live.
    if (c.endOfChain) {
        ServeDocument(Remote(5, true, std::vector{GameEntry("A")}, c.documentAppVersion));
    } else {
        Prefs::SetInt("MainJSONVersion", 5);
        PutPrevious(true, true, c.documentAppVersion);
        ServeDocument(Remote(5, true, std::vector{GameEntry("A")}));
    }
    GameRemoteServer* sync = Launch();
    RunToEnd();

    auto lines = Lines();
    ASSERT_GE(lines.size(), c.tail.size());
    // The size assertion above has to come first: with fewer lines than the tail, the start
    // iterator would lie before the beginning of the vector.
    const std::vector<std::string> tail(lines.end() - static_cast<long>(c.tail.size()), lines.end());
    // Plain equality, so the rows spell out their lines in full, including the three spaces and
    // the trailing one in "1.5   Version ".
    EXPECT_EQ(tail, c.tail);
    EXPECT_EQ(Live()->enableAds, c.enableAds);
    if (c.endOfChain) {
        EXPECT_EQ(Live(), sync->mainData);  // live even when the rule fails
        // Checked in both directions: the loader's cache holds the live document exactly when the
        // saving line was logged. In ChainUnparsable the chain ends with an error line instead, so
        // the cache must hold something else although the remote document is already live.
        EXPECT_EQ(GameMetaLoader::Instance().mainJSON == Live(),
                  Logged("Video details saved to Resources folder."));
    }
}

// Against application version 1.5, a document of 1.4 turns ads off, while 1.5 and 2.0 leave them
// on. A version such as "1.5.2" is not read as 1.5: the rule is abandoned with a log line and ads
// stay on, even for a document of 1.0.
INSTANTIATE_TEST_SUITE_P(
    Versions, AppVersionRuleTest,
    ::testing::Values(
        VersionCase{"CheckOlder", false, "1.5", 1.4f, {"No new version available.", "1.5   Version "}, false},
        VersionCase{"CheckSame", false, "1.5", 1.5f, {"No new version available."}, true},
        VersionCase{"CheckNewer", false, "1.5", 2.0f, {"No new version available."}, true},
        VersionCase{"CheckUnparsable",
                    false,
                    "1.5.2",
                    1.0f,
                    {"No new version available.", "the application version \"1.5.2\" is not a number"},
                    true},
        VersionCase{"ChainOlder",
                    true,
                    "1.5",
                    1.4f,
                    {"All videos downloaded.", "1.5   Version ", "Video details saved to Resources folder."},
                    false},
        VersionCase{"ChainSame", true, "1.5", 1.5f, kChainEnd, true},
        VersionCase{
            "ChainUnparsable",
            true,
            "one",
            1.0f,
            {"All videos downloaded.", "Error loading JSON: the application version \"one\" is not a number"},
            true}),
    [](const auto& info) { return std::string(info.param.name); });

// A game name from the network never reaches outside the data folder: not for writing, not for deleting.
struct UnsafeCase {
    const char* name;
    std::string gameName;
    // The name as the log quotes it, with a control character written as its hex code: the newline
    // in "x\ny" becomes \x0a, so a name cannot start a log line of its own.
    std::string logged;
};

class UnsafeGameNameTest : public RemoteSyncTest, public ::testing::WithParamInterface<UnsafeCase> {
protected:
    // Every file below the test's root folder with its content, but the preference store.
    std::map<std::string, std::string> Snapshot() const {
        // Keyed by path with the content as value, so comparing two snapshots reveals a file that
        // was added, removed or changed.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path()))
            if (entry.is_regular_file() && entry.path().filename() != "prefs.json")
                files[entry.path().string()] = File::ReadAllText(entry.path().string());
        return files;
    }
};

TEST_P(UnsafeGameNameTest, TouchesNothingAndEndsTheChain) {
    const UnsafeCase& c = GetParam();
    // Files where a naive join of data folder and name would land, and a previous document naming them.
    auto previous = std::make_shared<MainJSONData>();
    auto old = std::make_shared<GameInfo>();
    old->gameName = c.gameName;
    for (const char* suffix : {".mp4", "_icon.png", "_feature.png"}) {
        // For "../evil" this gives evil.mp4 beside the data folder, still below the test's root,
        // where Snapshot can see it.
        const std::string naive = data + "/" + c.gameName + suffix;
        // The name "a/b" needs a folder a inside the data folder before its files can be written.
        File::CreateDirectories(std::filesystem::path(naive).parent_path().string());
        File::WriteAllText(naive, "not ours to delete");
    }
    old->localVideoPath = data + "/" + c.gameName + ".mp4";
    old->localIconPath = data + "/" + c.gameName + "_icon.png";
    old->localfeaturePath = data + "/" + c.gameName + "_feature.png";
    previous->games.emplace().push_back(old);
    SaveData::Instance->mainJSON = previous;

    // The creatives behind the bad name are really served, so the absence of requests checked
    // below comes from the name being refused before any download.
    ServeCreatives("evil", "payload");
    ServeDocument(Remote(4, true, std::vector{GameEntry(c.gameName, "evil"), GameEntry("Fine")}));
    // Taken after the planted files and before the launch, so any later difference is the sync's
    // doing.
    const auto before = Snapshot();
    GameRemoteServer* sync = Launch();
    RunToEnd();

    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Lines().back(), "Invalid game name for a creative file: " + c.logged);
    EXPECT_EQ(server.Hits("/evil/video.mp4"), 0);
    EXPECT_FALSE(sync->mainData->isAllAdsDownloaded);
    EXPECT_EQ(old->localVideoPath, data + "/" + c.gameName + ".mp4");  // no new set, nothing retired
    EXPECT_NE(Live(), sync->mainData);
}

// Joined with a suffix, the empty name and ".." would give ".mp4" and "...mp4", which stay inside
// the data folder. They are refused all the same: the name itself is judged, not just where the
// path ends up.
INSTANTIATE_TEST_SUITE_P(Names, UnsafeGameNameTest,
                         ::testing::Values(UnsafeCase{"ParentFolder", "../evil", "\"../evil\""},
                                           UnsafeCase{"Subfolder", "a/b", "\"a/b\""},
                                           UnsafeCase{"Empty", "", "\"\""},
                                           UnsafeCase{"DotDot", "..", "\"..\""},
                                           UnsafeCase{"ControlCharacter", "x\ny", "\"x\\x0ay\""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CreativeFilesTest, StoredPathsResolveOnlyInsideTheDataFolder) {
    TempDir dir;
    Application::SetPersistentDataPath(dir.path());
    EXPECT_EQ(ResolveStoredCreativePath(dir / "A_icon.png"), dir / "A_icon.png");
    // A bare file name is taken as relative to the data folder, while an absolute path inside it
    // comes back unchanged.
    EXPECT_EQ(ResolveStoredCreativePath("A_icon.png"), dir / "A_icon.png");
    // The last of these goes down one folder and up two, so it ends above the data folder although
    // it does not begin with "..".
    for (const char* outside : {"", "/etc/passwd", "../A_icon.png", "x/../../A.mp4"})
        EXPECT_EQ(ResolveStoredCreativePath(outside), std::nullopt) << outside;
    // The path resolves to a sibling folder whose name is the data folder's plus a 2. With a data
    // folder /tmp/t it would be /tmp/t2/A.mp4, which begins with the same text, so comparing
    // prefixes without a separator would wrongly accept it.
    EXPECT_EQ(ResolveStoredCreativePath(dir.path() + "/../" + Path::FileName(dir.path()) + "2/A.mp4"),
              std::nullopt);
    // A plain TEST has no fixture to tear down, so it resets the engine itself before the
    // temporary folder goes out of scope.
    Engine::Reset();
}

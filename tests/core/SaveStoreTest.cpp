/*
 * Checks the save store from the record in memory to the file and back. Saving writes the whole
 * record with a hash taken over a copy made by SaveObjectCreator, which swaps the two sound flags
 * and leaves some fields at their defaults. Loading reads the file over a fresh record and takes
 * the hash again; a mismatch or an unreadable file logs the reset line and brings back the
 * defaults. Unreadable files are also kept under a .bad name. The tests share the static
 * SaveData::Instance and the log, so each start puts both back first. The last fixture repeats
 * saving and starting on a small disk that can be filled or made read-only.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "core/Note.h"
#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "remoteconfig/GameMetaLoader.h"
#include "support/RunGallop.h"
#include "support/SmallDisk.h"

using Json = nlohmann::ordered_json;

namespace {
// WasReset compares whole lines with this text, so it must equal the store's warning to the last
// character; otherwise the tests that expect no reset would pass without checking anything.
const char* const resetLine = "Save file modification detected, Resetting your progress !";
}  // namespace

// Gives each test a folder of its own and a default record, then offers the steps the tests are
// built from: start, save, edit the file, and ask the log whether a reset happened.
class SaveStoreTest : public ::testing::Test {
protected:
    // The record is created here because many tests fill it in or save it without calling Start
    // first.
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        Application::SetPersistentDataPath(dir.path());
        SaveData::Instance = std::make_shared<SaveData>();
    }
    // Echo is switched back on because it is a global setting that would otherwise stay off for
    // tests of other fixtures in the same program.
    void TearDown() override {
        Engine::Reset();
        Log::SetEcho(true);
    }

    // What the start-up routine does: a record with its defaults, then the file read over it.
    void Start() {
        // Without clearing, a reset line from an earlier start in the same test would still be
        // found by WasReset.
        Log::Clear();
        Log::SetEcho(false);
        SaveData::Instance = std::make_shared<SaveData>();
        QWDataBase::LoadProgress();
    }
    // The store reports a reset only through the log as far as these tests look, so call this
    // before the next Start clears it.
    bool WasReset() const {
        for (const auto& l : Log::Lines())
            if (l.text == resetLine) return true;
        return false;
    }
    std::string SavePath() const { return dir / "SavedGame.json"; }
    Json ReadFile() const { return Json::parse(File::ReadAllText(SavePath())); }
    // Writes the JSON as given and leaves its hash alone, which is what makes it fit for imitating
    // edits by hand. An indent of -1 puts everything on one line.
    void WriteFile(const Json& j, int indent = 4) const { File::WriteAllText(SavePath(), j.dump(indent)); }

    // A record with something in every list and in the document, saved by the store.
    void SaveRichRecord() {
        // The edit table depends on these contents: a third level that is locked, a second player,
        // a pause screen placement and a first game. Coins is 40 so that a kept record can be told
        // from a reset one, which has 5.
        auto& r = *SaveData::Instance;
        r.Coins = 40;
        r.LastSelectedLevel = 2;
        r.PlayersData = {PlayerData(true, 0), PlayerData(false, 0)};
        r.LevelDatas = {LevelData(true, 0), LevelData(true, 1), LevelData(false, 0)};
        r.mainJSON->canShowAdOnPauseScreen = AdPlacements{false, AdPriority::CrossPromo};
        auto game = std::make_shared<GameInfo>();
        game->gameName = "Desert Rally";
        r.mainJSON->games = std::vector{game};
        QWDataBase::SaveProgress();
    }

    TempDir dir;
};

// With no file there is nothing to verify, so the first start must save the defaults without
// logging a reset. The second start must then accept that file and keep its hash.
TEST_F(SaveStoreTest, FirstStartWritesTheDefaultsAndTheNextStartLoadsThem) {
    Start();
    const auto& r = *SaveData::Instance;
    EXPECT_EQ(r.Coins, 5);
    EXPECT_EQ(r.Level, 1);
    EXPECT_EQ(r.GameVolume, 1.0f);
    EXPECT_EQ(r.LastSelectedLevel, 0);
    EXPECT_TRUE(r.LevelDatas.empty());
    // The hash is 64 lower-case hex digits, and the save puts it in the record in memory as well
    // as in the file.
    EXPECT_TRUE(std::regex_match(r.hashOfSaveData, std::regex("[0-9a-f]{64}"))) << r.hashOfSaveData;
    EXPECT_EQ(ReadFile()["hashOfSaveData"], r.hashOfSaveData);
    // Only the saved text is logged on a first start, as a debug line: a whole document.
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].text, File::ReadAllText(SavePath()));
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Debug);

    // Copied because r refers to the record that the next Start replaces.
    std::string hash = r.hashOfSaveData;
    Start();
    EXPECT_FALSE(WasReset());
    EXPECT_EQ(SaveData::Instance->hashOfSaveData, hash);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].text, "Game save file successfully loaded from: " + SavePath());
}

// Fixes the exact layout, since the file must equal ToJson of the record after the save, with the
// new hash already in it.
TEST_F(SaveStoreTest, TheFileIsTheIndentedRecordInFieldOrder) {
    QWDataBase::SaveProgress();
    std::string text = File::ReadAllText(SavePath());
    EXPECT_EQ(text, ToJson(*SaveData::Instance));
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(text.rfind("{\n    \"FirstTime\": 0,\n    \"GameVolume\": 1.0,\n", 0), 0u) << text;
    Json file = ReadFile();
    std::string keys;
    for (auto& [key, value] : file.items()) keys += key + " ";
    EXPECT_EQ(keys,
              "FirstTime GameVolume GamePlayMusic MainMenuMusic MusicVolume SFXVolume SplashSound RemoveAds "
              "Level Coins UseSound LastSelectedPlayer LastSelectedLevel GameTime UnlockLevels UnlockCars "
              "PlayersData LevelDatas hashOfSaveData isMusicOn isSoundOn Cash selectedTexture mainJSON ");
    // Saving the same record again gives the same bytes.
    QWDataBase::SaveProgress();
    // The second save starts from a record that already holds a hash. The bytes stay equal only
    // because the old hash is left out of the text being hashed.
    EXPECT_EQ(File::ReadAllText(SavePath()), text);
}

TEST_F(SaveStoreTest, HashCopySwapsTheSoundFlagsAndDropsTheUnhashedFields) {
    // Every field set by hand to a value of its own, so a parameter passed to the wrong place shows.
    auto& r = *SaveData::Instance;
    // The numbers are distinct and the fields are not set in counting order, so two integer fields
    // exchanged in the copy cannot cancel out. The flags are chosen to differ where the swap
    // matters.
    r.FirstTime = 12;
    r.GameVolume = 0.5f;
    r.GamePlayMusic = 0.1f;
    r.MainMenuMusic = 0.2f;
    r.MusicVolume = 0.6f;
    r.SFXVolume = 0.3f;
    r.SplashSound = 0.4f;
    r.RemoveAds = true;
    r.Level = 13;
    r.Coins = 14;
    r.UseSound = false;
    r.LastSelectedPlayer = 16;
    r.LastSelectedLevel = 18;
    r.GameTime = 19;
    r.UnlockLevels = true;
    r.UnlockCars = true;
    r.PlayersData = {PlayerData(true, 15)};
    r.LevelDatas = {LevelData(true, 17)};
    r.hashOfSaveData = "old";
    r.isMusicOn = true;
    r.isSoundOn = false;
    r.Cash = 11;
    r.selectedTexture = 20;
    SaveData copy = SaveData().SaveObjectCreator();  // reads Instance whatever it is called on
    // Starts from the full record and changes just the five fields in which the copy may differ,
    // so any other difference fails the comparison.
    Json expected = ToJsonValue(r);
    // The music volume of 0.6 and the texture of 20 do not reach the copy, which keeps 1.0 and 0.
    // That is why edits to these two fields go unnoticed by the hash.
    expected["MusicVolume"] = 1.0;
    expected["selectedTexture"] = 0;
    expected["hashOfSaveData"] = "";
    // The record has music on and sound off, and the copy has them the other way round. Saving and
    // loading both hash this swapped form, so they agree; correcting the swap would change the
    // hash of records whose flags differ.
    expected["isMusicOn"] = false;
    expected["isSoundOn"] = true;
    EXPECT_EQ(ToJsonValue(copy), expected);
    EXPECT_EQ(copy.mainJSON, r.mainJSON);  // shared, not copied
    // This text, not the text of the saved file, is what the hash is taken over.
    EXPECT_EQ(QWDataBase::SaveObjectJSON(), ToJson(copy));
}

// The values must come back from the file as saved even though the hash ignores two of them and
// sees the flags swapped. The pairs with unequal flags are the ones that would fail if saving and
// loading treated the swap differently.
TEST_F(SaveStoreTest, StoreWrittenFilesLoadWhateverTheUnhashedFieldsAndSoundFlagsHold) {
    struct Case {
        float musicVolume;
        int selectedTexture;
        bool isMusicOn, isSoundOn;
    };
    for (Case c : {Case{1.0f, 0, true, true}, Case{0.25f, 3, true, false}, Case{0.0f, 7, false, true},
                   Case{0.5f, 0, false, false}}) {
        // A fresh record per case keeps the values of one case out of the next.
        SaveData::Instance = std::make_shared<SaveData>();
        auto& r = *SaveData::Instance;
        r.MusicVolume = c.musicVolume;
        r.selectedTexture = c.selectedTexture;
        r.isMusicOn = c.isMusicOn;
        r.isSoundOn = c.isSoundOn;
        QWDataBase::SaveProgress();
        Start();
        EXPECT_FALSE(WasReset()) << c.musicVolume << " " << c.selectedTexture << " " << c.isMusicOn
                                 << c.isSoundOn;
        EXPECT_EQ(SaveData::Instance->MusicVolume, c.musicVolume);
        EXPECT_EQ(SaveData::Instance->selectedTexture, c.selectedTexture);
        EXPECT_EQ(SaveData::Instance->isMusicOn, c.isMusicOn);
        EXPECT_EQ(SaveData::Instance->isSoundOn, c.isSoundOn);
    }
}

// The hash covers the values of the record once loaded, not the bytes of the file. So layout, key
// order and unknown keys may change freely, while a changed value in a hashed field, however
// deeply nested, causes a reset. An edit to the hash itself does too.
TEST_F(SaveStoreTest, HandEditsResetExceptForUnhashedFieldsAndFormatting) {
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        bool resets;
        int indent = 4;
    };
    std::vector<Case> cases = {
        {"MusicVolume", [](Json& j) { j["MusicVolume"] = 0.5; }, false},
        {"selectedTexture", [](Json& j) { j["selectedTexture"] = 4; }, false},
        {"one line", [](Json&) {}, false, -1},
        {"two-space indent", [](Json&) {}, false, 2},
        {"reversed key order",
         [](Json& j) {
             // An ordered object keeps insertion order, so inserting the keys from last to first
             // really reverses the file. It still verifies because the fields are found by name
             // and hashed in the record's own order.
             Json reversed = Json::object();
             std::vector<std::string> keys;
             for (auto& [k, v] : j.items()) keys.push_back(k);
             for (auto k = keys.rbegin(); k != keys.rend(); ++k) reversed[*k] = j[*k];
             j = reversed;
         },
         false},
        {"unknown key", [](Json& j) { j["Horseshoes"] = 4; }, false},
        {"Coins", [](Json& j) { j["Coins"] = 9999; }, true},
        {"GameVolume", [](Json& j) { j["GameVolume"] = 0.9; }, true},
        {"isMusicOn", [](Json& j) { j["isMusicOn"] = false; }, true},
        {"RemoveAds", [](Json& j) { j["RemoveAds"] = true; }, true},
        {"list entry field", [](Json& j) { j["LevelDatas"][2]["isUnlocked"] = true; }, true},
        {"player entry field", [](Json& j) { j["PlayersData"][1]["watchedVideo"] = 1; }, true},
        {"list entry removed", [](Json& j) { j["LevelDatas"].erase(2); }, true},
        {"document field", [](Json& j) { j["mainJSON"]["enableAds"] = false; }, true},
        {"placement", [](Json& j) { j["mainJSON"]["canShowAdOnPauseScreen"]["priority"] = 0; }, true},
        {"promoted game", [](Json& j) { j["mainJSON"]["games"][0]["gameName"] = "Sky Islands"; }, true},
        {"hash removed", [](Json& j) { j.erase("hashOfSaveData"); }, true},
        {"hash emptied", [](Json& j) { j["hashOfSaveData"] = ""; }, true},
        {"hash upper-cased",
         [](Json& j) {
             // The digits mean the same number in upper case, but the hash is compared as text, so
             // this counts as a mismatch.
             std::string h = j["hashOfSaveData"];
             for (char& ch : h) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
             j["hashOfSaveData"] = h;
         },
         true},
    };
    // Each case starts from a newly saved record, so edits do not pile up and a reset in one case
    // cannot affect the next.
    for (const Case& c : cases) {
        SaveData::Instance = std::make_shared<SaveData>();
        SaveRichRecord();
        Json j = ReadFile();
        c.edit(j);
        WriteFile(j, c.indent);
        Start();
        EXPECT_EQ(WasReset(), c.resets) << c.what;
        // Tells the three outcomes apart: 40 is the saved record, 5 the defaults, and the edited
        // 9999 must never be loaded.
        EXPECT_EQ(SaveData::Instance->Coins, c.resets ? 5 : 40) << c.what;
    }
}

// Missing keys take their defaults before the hash is checked. The file here has only three keys,
// but its hash was taken over the full record with 42 coins and one unlocked level, so the
// filled-in record matches it. A changed default would break this match.
TEST_F(SaveStoreTest, AFileLackingKeysLoadsWhenItsHashMatchesTheFilledInRecord) {
    SaveData::Instance->Coins = 42;
    SaveData::Instance->LevelDatas = {LevelData(true, 0)};
    // Taken from the record in memory without saving, so that the short file below can carry a
    // valid hash.
    std::string hash = QWDataBase::HashGenerator(QWDataBase::SaveObjectJSON());
    WriteFile(Json{
        {"Coins", 42}, {"LevelDatas", Json::array({Json{{"isUnlocked", true}}})}, {"hashOfSaveData", hash}});
    Start();
    EXPECT_FALSE(WasReset());
    EXPECT_EQ(SaveData::Instance->Coins, 42);
    ASSERT_EQ(SaveData::Instance->LevelDatas.size(), 1u);
    EXPECT_TRUE(SaveData::Instance->LevelDatas[0].isUnlocked);
    EXPECT_EQ(SaveData::Instance->mainJSON->refreshTimeBanner, 15.0f);
}

// A reset ends like an ordinary load: the warning comes first, then the usual loaded line, and the
// file left behind holds the defaults with a hash of their own.
TEST_F(SaveStoreTest, ResetLogsTheWarningThenTheLoadedLineAndItsFileVerifies) {
    SaveRichRecord();
    Json j = ReadFile();
    j["Coins"] = 1000000;
    WriteFile(j);
    // Holding the old record keeps it alive, so the new one cannot get the same address and the
    // comparison after the start means something.
    auto before = SaveData::Instance;
    Start();
    EXPECT_NE(SaveData::Instance, before);
    EXPECT_EQ(SaveData::Instance->Coins, 5);
    EXPECT_TRUE(SaveData::Instance->LevelDatas.empty());
    const auto& lines = Log::Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].level, LogLevel::Warning);
    EXPECT_EQ(lines[lines.size() - 2].text, resetLine);
    EXPECT_EQ(lines.back().level, LogLevel::Info);
    EXPECT_EQ(lines.back().text, "Game save file successfully loaded from: " + SavePath());
    EXPECT_EQ(ReadFile()["Coins"], 5);
    EXPECT_FALSE(File::Exists(SavePath() + ".bad"));  // a readable file is simply replaced

    // The file written by the reset has to pass the check itself, or each start would reset again.
    Start();
    EXPECT_FALSE(WasReset());
}

// Covers text that does not parse, roots that are not objects, fields of the wrong type, a null
// document and a number too large for an int. None of them may throw out of the start, and the
// start after it must find a good file.
TEST_F(SaveStoreTest, UnreadableFilesResetAndAreKeptAsBad) {
    std::string randomBytes;
    // As 167 is odd, each run of 256 steps passes through all 256 byte values, so the 512 bytes
    // hold each value twice, the zero byte included. The sequence is the same on every run.
    for (int i = 0; i < 512; ++i) randomBytes += static_cast<char>((i * 167 + 13) % 256);
    // The plain .bad name is taken from the beginning, so the first file kept must go to .bad.2,
    // then .bad.3, up to .bad.9 for the eighth.
    File::WriteAllText(SavePath() + ".bad", "an older unreadable file");
    int kept = 1;
    for (const std::string& text :
         {randomBytes, std::string(), std::string("{\"Coins\": \"many\"}"), std::string("[1, 2, 3]"),
          std::string("null"), std::string("{\"mainJSON\": 4}"), std::string("{\"mainJSON\": null}"),
          std::string("{\"Coins\": 1e10}")}) {
        File::WriteAllText(SavePath(), text);
        EXPECT_NO_THROW(Start()) << text;
        EXPECT_TRUE(WasReset()) << text;
        // Each unreadable file is kept under the next free number; none replaces an earlier one.
        EXPECT_EQ(File::ReadAllText(SavePath() + ".bad." + std::to_string(++kept)), text);
        EXPECT_EQ(File::ReadAllText(SavePath() + ".bad"), "an older unreadable file");
        EXPECT_EQ(SaveData::Instance->Coins, 5);
        // A text that sets mainJSON to null must not leave the record without its document.
        ASSERT_NE(SaveData::Instance->mainJSON, nullptr);
        Start();
        EXPECT_FALSE(WasReset()) << text;
    }
}

// The first call finds no file and must simply return; the second has one to remove.
TEST_F(SaveStoreTest, DeleteProgressRemovesTheFileOnlyWhenThere) {
    QWDataBase::DeleteProgress();
    QWDataBase::SaveProgress();
    QWDataBase::DeleteProgress();
    EXPECT_FALSE(File::Exists(SavePath()));
}

// The limit is 4096 entries per list: 4096 levels still load and 4097 reset. The list inside the
// nested document is held to it as well. Unlike a mere hash mismatch, a list that is too long has
// its file kept as .bad.
TEST_F(SaveStoreTest, ASaveWithListsLongerThanAnySaveOfOursIsKeptAsideAndReset) {
    struct Case {
        const char* list;
        size_t entries;
        bool resets;
    } cases[] = {{"LevelDatas", 4096, false},
                 {"LevelDatas", 4097, true},
                 {"PlayersData", 100000, true},
                 {"mainJSON.games", 5000, true}};
    for (const Case& c : cases) {
        SaveData::Instance = std::make_shared<SaveData>();
        auto& r = *SaveData::Instance;
        if (std::string(c.list) == "LevelDatas") r.LevelDatas.assign(c.entries, LevelData(true, 0));
        if (std::string(c.list) == "PlayersData") r.PlayersData.assign(c.entries, PlayerData(true, 0));
        if (std::string(c.list) == "mainJSON.games")
            r.mainJSON->games =
                std::vector<std::shared_ptr<GameInfo>>(c.entries, std::make_shared<GameInfo>());
        QWDataBase::SaveProgress();  // the hash is right: only the length is wrong
        // Read before the start, because r refers to the record that Start replaces.
        const size_t levels = r.LevelDatas.size();
        // Removes what an earlier case kept, so that the existence check speaks for this case
        // alone.
        File::Delete(SavePath() + ".bad");
        Start();
        EXPECT_EQ(WasReset(), c.resets) << c.list << " " << c.entries;
        EXPECT_EQ(File::Exists(SavePath() + ".bad"), c.resets) << c.list;
        EXPECT_EQ(SaveData::Instance->LevelDatas.size(), c.resets ? 0u : levels) << c.list;
        if (c.resets) {
            // The log must name the list and its length, for example "LevelDatas: 4097 entries,
            // more than the 4096 a save can hold", wherever in a line it stands.
            bool named = false;
            for (const auto& l : Log::Lines())
                named =
                    named || l.text.find(std::string(c.list) + ": " + std::to_string(c.entries) +
                                         " entries, more than the 4096 a save can hold") != std::string::npos;
            EXPECT_TRUE(named) << c.list;
        }
    }
}

TEST_F(SaveStoreTest, BytesAfterTheDocumentMakeItUnreadableButWhiteSpaceDoesNot) {
    // The tail is a std::string because it may hold zero bytes. The second one gives its length,
    // 17, since a plain C string would end at its leading zero byte and be empty.
    struct Case {
        std::string tail;
        bool resets;
    } cases[] = {{std::string(1, '\0'), true},
                 {std::string("\0{\"Coins\": 99999}", 17), true},
                 {"}", true},
                 {"\n  \t\n", false}};
    for (const Case& c : cases) {
        SaveData::Instance = std::make_shared<SaveData>();
        SaveRichRecord();
        File::WriteAllText(SavePath(), File::ReadAllText(SavePath()) + c.tail);
        File::Delete(SavePath() + ".bad");
        Start();
        EXPECT_EQ(WasReset(), c.resets) << c.tail.size();
        EXPECT_EQ(SaveData::Instance->Coins, c.resets ? 5 : 40) << c.tail.size();
        if (c.resets) {
            // The kept file must still begin with the original document, not only with the bytes
            // that spoiled it.
            EXPECT_EQ(File::ReadAllText(SavePath() + ".bad").substr(0, 1), "{");
        }
    }
}

// The data folder on a disk of its own, which fills up or turns read-only under the game.
class FailingDiskTest : public SaveStoreTest {
protected:
    // The base sets the path to its own folder, so the disk's path has to be set after it. Where
    // the disk cannot be mounted the test is skipped with the reason. The components are
    // registered because these tests look for the note on screen.
    void SetUp() override {
        SaveStoreTest::SetUp();
        if (!disk.mounted()) GTEST_SKIP() << disk.why();
        Application::SetPersistentDataPath(disk.path());
        RegisterEngineComponents();
        RegisterComponent<Note>("Note");
    }
    // This and ReadFile hide the base versions instead of overriding them. Base helpers such as
    // WriteFile still use the folder in dir, so tests on the disk write through File directly.
    std::string SavePath() const { return disk / "SavedGame.json"; }
    Json ReadFile() const { return Json::parse(File::ReadAllText(SavePath())); }
    // Gives the empty text when there is no note, when its strip is gone or when the strip is
    // inactive, so callers can compare one string for all of these.
    static std::string NoteShown() {
        Note* note = Note::Current();
        if (!note || !note->noteStrip.Get() || !note->noteStrip.Get()->activeSelf()) return "";
        return note->noteTxt.Get()->text;
    }
    // Moves game time on in half-second frames without really waiting; 6 seconds take 12 frames.
    static void Seconds(float s) {
        for (float t = 0; t < s; t += 0.5f) Engine::Step(0.5f);
    }

    SmallDisk disk{256 * 1024};
};

// A failed save must leave three things intact: the file on disk, the record in memory and the
// running game. The player is told at the first failure only, and a save that succeeds makes the
// next failure news again.
TEST_F(FailingDiskTest, AFailedSaveKeepsTheLastGoodFileTellsThePlayerOnceAndTheNextSaveTriesAgain) {
    struct Case {
        const char* disk;
        std::function<void(SmallDisk&)> spoil;
        const char* note;
    } cases[] = {{"full", [](SmallDisk& d) { d.Fill(); }, "Progress could not be saved: the disk is full"},
                 {"read-only", [](SmallDisk& d) { d.MakeReadOnly(); },
                  "Progress could not be saved: the data folder is read-only"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disk);
        // Each case spoils a disk of its own, so the read-only case does not inherit a full one.
        // The fixture's disk only decides whether the test can run.
        SmallDisk own(256 * 1024);
        Application::SetPersistentDataPath(own.path());
        const std::string path = own / "SavedGame.json";
        // A good save with 10 coins comes before the disk is spoiled, so there is a last good file
        // to compare with.
        SaveData::Instance->Coins = 10;
        QWDataBase::SaveProgress();
        c.spoil(own);

        SaveData::Instance->Coins = 20;
        Log::Clear();
        EXPECT_NO_THROW(QWDataBase::SaveProgress());
        EXPECT_EQ(Json::parse(File::ReadAllText(path))["Coins"], 10);  // the last good file
        EXPECT_EQ(SaveData::Instance->Coins, 20);                      // the game goes on with it
        EXPECT_EQ(Log::Lines().back().level, LogLevel::Error);
        // Only the beginning of the line is compared, up to the path; whatever reason follows it
        // is left open.
        EXPECT_EQ(Log::Lines().back().text.rfind("Could not save the game, the previous save file is kept: "
                                                 "cannot write " +
                                                     path,
                                                 0),
                  0u);
        EXPECT_EQ(NoteShown(), c.note);
        Seconds(6);
        EXPECT_EQ(NoteShown(), "");  // gone after a while, in any scene

        SaveData::Instance->Coins = 30;
        QWDataBase::SaveProgress();
        EXPECT_EQ(NoteShown(), "") << "told once, not at every save";
        // Only this case can recover within the test, by deleting the filler file that Fill left.
        if (std::string(c.disk) == "full") {
            File::Delete(own / "filler");  // room again: the next save goes through
            QWDataBase::SaveProgress();
            EXPECT_EQ(Json::parse(File::ReadAllText(path))["Coins"], 30);
            own.Fill();
            QWDataBase::SaveProgress();
            EXPECT_EQ(NoteShown(), c.note) << "a new failure after a good save is told again";
        }
        // Lets a note that is still showing run out, so the next case starts without one.
        Seconds(6);
    }
}

// Neither a missing nor an unreadable file may stop a start when nothing can be written; the game
// then runs on the defaults in memory.
TEST_F(FailingDiskTest, AStartOnAFullDiskGoesOnWhateverTheSaveFileHolds) {
    // No file yet: the defaults stay in memory.
    disk.Fill();
    EXPECT_NO_THROW(Start());
    EXPECT_EQ(SaveData::Instance->Coins, 5);
    EXPECT_FALSE(File::Exists(SavePath()));
    EXPECT_EQ(NoteShown(), "Progress could not be saved: the disk is full");

    // An unreadable file that cannot be copied aside stays where it is for a later start.
    File::Delete(disk / "filler");
    // The room freed above is only for planting this file; the disk is filled again before the
    // start.
    File::WriteAllText(SavePath(), "{\"Coins\": \"many\"}");
    disk.Fill();
    EXPECT_NO_THROW(Start());
    EXPECT_TRUE(WasReset());
    EXPECT_EQ(SaveData::Instance->Coins, 5);
    // The reset happens in memory only. The file keeps its content and no partial .bad copy is
    // left beside it.
    EXPECT_EQ(File::ReadAllText(SavePath()), "{\"Coins\": \"many\"}");
    EXPECT_FALSE(File::Exists(SavePath() + ".bad"));
}

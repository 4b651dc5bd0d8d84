/*
 * Checks where GameMetaLoader gets the live document: from a SaveData record already in memory,
 * from SavedGame.json when there is no record, or as a default document when there is no file
 * either. The fixture resets the engine around each test and points the data path at its own
 * temporary folder. State therefore passes from one step to the next through SaveData::Instance,
 * the loader's cache and that one file.
 */
#include <gtest/gtest.h>

#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/Engine.h"
#include "engine/io/File.h"
#include "engine/io/Log.h"
#include "engine/platform/Application.h"
#include "remoteconfig/GameMetaLoader.h"
#include "support/RunGallop.h"

class GameMetaLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        Application::SetPersistentDataPath(dir.path());
    }
    void TearDown() override {
        Engine::Reset();
        Log::SetEcho(true);
    }
    TempDir dir;
};

TEST_F(GameMetaLoaderTest, WithNoSaveRecordItCreatesOneAndLoadsTheFile) {
    // A save file from an earlier run whose document switched network ads off.
    SaveData::Instance = std::make_shared<SaveData>();
    // The default is true, as the next test shows, so a false after loading must have come from
    // the file.
    SaveData::Instance->mainJSON->enableAds = false;
    QWDataBase::SaveProgress();
    SaveData::Instance.reset();

    auto doc = GameMetaLoader::Instance().GetGameMeta();
    ASSERT_NE(SaveData::Instance, nullptr);
    EXPECT_EQ(doc, SaveData::Instance->mainJSON);
    EXPECT_FALSE(doc->enableAds);
    EXPECT_EQ(Log::Lines().back().text,
              "Game save file successfully loaded from: " + (dir / "SavedGame.json"));
}

TEST_F(GameMetaLoaderTest, WithNoSaveFileTheDefaultDocumentIsLiveAndWritten) {
    auto doc = GameMetaLoader::Instance().GetGameMeta();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->enableAds);
    EXPECT_FALSE(doc->games);
    EXPECT_TRUE(File::Exists(dir / "SavedGame.json"));
}

TEST_F(GameMetaLoaderTest, TheCacheKeepsItsDocumentUntilLoadedAgain) {
    SaveData::Instance = std::make_shared<SaveData>();
    auto& loader = GameMetaLoader::Instance();
    EXPECT_EQ(&loader, &GameMetaLoader::Instance());
    EXPECT_EQ(loader.mainJSON, nullptr);
    auto first = loader.GetGameMeta();
    EXPECT_EQ(first, SaveData::Instance->mainJSON);
    EXPECT_FALSE(File::Exists(dir / "SavedGame.json"));  // a record was there: nothing was loaded

    auto replacement = std::make_shared<MainJSONData>();
    SaveData::Instance->mainJSON = replacement;
    // The cached pointer wins over the replaced record until LoadGameMeta picks up the new
    // document.
    EXPECT_EQ(loader.GetGameMeta(), first);
    loader.LoadGameMeta();
    EXPECT_EQ(loader.GetGameMeta(), replacement);
}

// The level controller on the real gameplay scene: which level is spawned, which reward is
// published, which horse is kept, and what the level's completion unlocks.
#include <gmock/gmock.h>

#include "core/QWDataBase.h"
#include "engine/io/File.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/GamePlayFixture.h"
#include "gameplay/UIController.h"

namespace {

// Counts objects without a parent whose name starts with "Level": rfind from position 0 can match
// only at the very start, so a name that merely contains the word is passed over.
int LevelsSpawned() {
    int n = 0;
    for (GameObject* o : AllObjects())
        if (!o->parent() && o->name.rfind("Level", 0) == 0) ++n;
    return n;
}

std::string SpawnedName() {
    GameObject* level = GamePlayController::Instance()->spawnedLevel();
    return level ? level->name : "";
}

}  // namespace

TEST_F(GamePlayTest, TheSavedLevelIsSpawnedWithItsRewardAndAnIndexOutOfRangeSpawnsNothing) {
    Boot(3);
    EXPECT_EQ(SpawnedName(), "Level3");
    EXPECT_EQ(LevelsSpawned(), 1);
    const int reward3 = GameManager::Instance().currentLevelReward;
    EXPECT_EQ(reward3, GamePlayController::Instance()->levels[3].levelReward);

    // -1 and 8 lie just outside the eight levels 0 to 7, and 1000 lies far outside. The scene is
    // loaded afresh for each value, so Level3 from the first boot is gone before the count.
    for (int bad : {-1, 8, 1000}) {
        SaveData::Instance->LastSelectedLevel = bad;
        SceneManager::LoadSceneNow("GamePlay");
        Frames(2);
        EXPECT_EQ(LevelsSpawned(), 0) << bad;
        EXPECT_EQ(GameManager::Instance().currentLevelReward, reward3) << "the earlier reward stays";
    }
}

TEST_F(GamePlayTest, DebugSpawnsTheLevelSetInTheSceneWhateverTheSaveSays) {
    Boot(5);
    GamePlayController* c = GamePlayController::Instance();
    Destroy(c->spawnedLevel());
    c->isDebug = true;
    // The save says 5 and the scene says 2, so the spawned name shows which of the two was used.
    c->currentLevelToSpawn = 2;
    c->SpawnLevel();
    EXPECT_EQ(SpawnedName(), "Level2");
    EXPECT_EQ(c->currentLevelToSpawn, 2);
}

TEST_F(GamePlayTest, KeepingAHorseSwitchesTheOthersOffAndAnUnknownIndexSwitchesAllOff) {
    Boot();
    GamePlayController* c = GamePlayController::Instance();
    ASSERT_EQ(c->horses.size(), 3u);
    c->KeepThisHorseEnableAndDisableOther(2);
    EXPECT_FALSE(c->horses[0].Get()->activeSelf());
    EXPECT_FALSE(c->horses[1].Get()->activeSelf());
    EXPECT_TRUE(c->horses[2].Get()->activeSelf());
    // Horse 2 is still on from the call before, so this also shows that an unknown index switches
    // off the horse that was kept.
    c->KeepThisHorseEnableAndDisableOther(7);
    for (auto& h : c->horses) EXPECT_FALSE(h.Get()->activeSelf());
}

TEST_F(GamePlayTest, LevelCompleteUnlocksALockedSuccessorOnceAndLeavesAnUnlockedOneAlone) {
    struct Case {
        const char* what;
        int level, entries, unlocked;
        bool saves;
        int lastAfter;  // -1: a random level
    };
    // With level 0 finished, one unlocked entry leaves entry 1 locked, so it is opened and saved;
    // with two it is open already and no file is written.
    const Case cases[] = {
        {"locked successor", 0, 8, 1, true, 0},
        {"unlocked successor", 0, 8, 2, false, 0},
        {"last level", 7, 8, 8, false, -1},
        {"no entries at all", 2, 0, 0, false, -1},
    };
    for (const Case& k : cases) {
        // SetUp and TearDown run by hand for each case, on top of the framework's own calls around
        // the body, so both must bear being repeated.
        SetUp();
        Boot(k.level, k.entries, k.unlocked);
        const std::string path = data / "SavedGame.json";
        // Booting may leave a save behind; with the file removed, its presence after the event can
        // come only from completing the level.
        File::Delete(path);
        UIController::Instance()->wallet = {};  // the controller's own saving, without the HUD's payment
        GameManager::Instance().onLevelComplete.Raise();
        EXPECT_EQ(File::Exists(path), k.saves) << k.what;
        // After level 7 of 8, or with an empty list, there is no next entry, and reading one would
        // run past the end.
        if (k.level + 1 < k.entries) {
            EXPECT_TRUE(SaveData::Instance->LevelDatas[k.level + 1].isUnlocked) << k.what;
        }
        const int last = SaveData::Instance->LastSelectedLevel;
        if (k.lastAfter >= 0)
            EXPECT_EQ(last, k.lastAfter) << k.what;
        else
            EXPECT_TRUE(last >= 0 && last < 8) << k.what << ": " << last;
        int unlockLines = 0;
        for (const LogLine& l : Log::Lines())
            unlockLines += l.text == "Unlock New Level " && l.level == LogLevel::Debug;
        // The HUD's handler writes nothing here; the controller writes its line once, twice on an unlock.
        EXPECT_EQ(unlockLines, k.saves ? 2 : 1) << k.what;
        TearDown();
    }
}

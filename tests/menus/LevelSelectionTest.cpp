// Mode and level selection: level entries kept in step with the list, markers and labels, locked
// levels, and Play loading "GamePlay" five seconds later.
#include <gmock/gmock.h>

#include <set>

#include "MenuFixture.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using ::testing::ElementsAre;

// Builds a level panel out of plain objects and checks that QWV_LevelSelection keeps the saved
// level entries, the buttons' markers and the save file in step. Enabling the panel does most of
// the work: it completes the entries, corrects the selection, writes the file and sets labels and
// markers. For that reason the tests prepare SaveData::Instance before they call Show. Later
// clicks change the selection in memory, and Play starts a wait on game time that ends in the
// scene load.
class LevelSelectionTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SceneManager::RegisterScene("GamePlay", [] { GameObject::Create("GamePlayController"); });
    }

    // The level panel with `count` level buttons, each with its number label, lock and selection marker.
    QWV_LevelSelection* Screen(int count) {
        modePanel = Panel("modeSelectionPanel");
        panel = Panel("levelSelectionPanel");
        loadingPanel = Panel("loadingPanel");
        loadingScreens = Panel("LoadingScreens");
        coins = GameObject::Create("Cointxt", panel)->AddComponent<Text>();
        GameObject* grid = GameObject::Create("grid", panel);
        for (int i = 0; i < count; ++i) {
            GameObject* b = GameObject::Create("Level" + std::to_string(i + 1), grid);
            buttons.push_back(b->AddComponent<Button>());
            // The label starts as "00", the lock shown and the marker hidden. When level 1 later
            // reads "01", is open and carries the marker, all three must have been set by the
            // screen. The creation order matters too: Label, Locked and Selected read these
            // children by position as 0, 1 and 2.
            GameObject::Create("numberTxt", b)->AddComponent<Text>()->text = "00";
            GameObject::Create("lockMarker", b);
            GameObject::Create("selectionMarker", b)->SetActive(false);
        }
        // On the object that holds the level buttons, so AssignNumber finds them; the panel is still
        // hidden, so no hook runs before the fields are set.
        screen = grid->AddComponent<QWV_LevelSelection>();
        // Levels follows the order of the buttons, so one zero-based index means the same level in
        // Levels, in LevelDatas and in OnClickLevelButton.
        for (Button* b : buttons) screen->Levels.push_back({false, Handle<Button>(b)});
        screen->Cointxt = Handle<Text>(coins);
        screen->LoadingScreens = Handle<GameObject>(loadingScreens);
        screen->modeSelectionPanel = Handle<GameObject>(modePanel);
        screen->levelSelectionPanel = Handle<GameObject>(panel);
        screen->loadingPanel = Handle<GameObject>(loadingPanel);
        return screen;
    }
    // Enabling runs only when the panel goes from hidden to shown, so a test that wants it a
    // second time hides the panel first.
    void Show() { panel->SetActive(true); }
    GameObject* Child(int level, int position) const {
        return buttons[level]->gameObject()->children()[position];
    }
    bool Locked(int level) const { return Child(level, 1)->activeSelf(); }
    bool Selected(int level) const { return Child(level, 2)->activeSelf(); }
    std::string Label(int level) const { return Child(level, 0)->GetComponent<Text>()->text; }
    // Takes the parsed save file instead of the record in memory, so a check through it covers
    // what was really written.
    static std::vector<bool> Unlocks(const nlohmann::ordered_json& file) {
        std::vector<bool> u;
        for (const auto& e : file["LevelDatas"]) u.push_back(e["isUnlocked"].get<bool>());
        return u;
    }

    GameObject *modePanel = nullptr, *panel = nullptr, *loadingPanel = nullptr, *loadingScreens = nullptr;
    Text* coins = nullptr;
    std::vector<Button*> buttons;
    QWV_LevelSelection* screen = nullptr;
};

TEST_F(LevelSelectionTest, FirstEnablingCreatesOneEntryPerLevelSavesAndShowsOnlyTheFirstOpen) {
    SaveData::Instance->Coins = 42;
    Screen(4);
    Show();
    EXPECT_EQ(coins->text, "42");
    EXPECT_THAT(Unlocks(SavedFile()), ElementsAre(true, false, false, false));
    EXPECT_EQ(SavedFile()["LevelDatas"][0]["watchedVideo"], 0);
    EXPECT_FALSE(Locked(0));
    EXPECT_TRUE(Selected(0));  // LastSelectedLevel starts at 0
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(Locked(i));
        EXPECT_FALSE(Selected(i));
    }
    EXPECT_EQ(Label(0), "01");
    EXPECT_EQ(Label(3), "04");
}

TEST_F(LevelSelectionTest, AGrownListAppendsLockedEntriesAndEveryEnablingWritesTheFile) {
    // Three stored entries meet five levels. The three keep their flags and video counts, and two
    // locked ones are added, which gives true, true, false, false, false.
    SaveData::Instance->LevelDatas = {LevelData(true, 2), LevelData(true, 0), LevelData(false, 1)};
    SaveData::Instance->LastSelectedLevel = 1;
    Screen(5);
    Show();
    EXPECT_THAT(Unlocks(SavedFile()), ElementsAre(true, true, false, false, false));
    EXPECT_EQ(SavedFile()["LevelDatas"][0]["watchedVideo"], 2);
    EXPECT_FALSE(Selected(0));
    EXPECT_FALSE(Locked(0));
    EXPECT_TRUE(Selected(1));

    panel->SetActive(false);
    // With the file gone, its presence after the next Show can only come from that second
    // enabling.
    File::Delete(SavePath());
    Show();  // nothing to add, saved all the same
    EXPECT_TRUE(File::Exists(SavePath()));

    SaveData::Instance->LevelDatas.push_back(LevelData(true, 0));  // more entries than levels: ignored
    panel->SetActive(false);
    Show();
    // Five entries after the growth plus the one pushed here make six: enabling adds missing
    // entries but does not trim extra ones.
    EXPECT_EQ(SaveData::Instance->LevelDatas.size(), 6u);
}

TEST_F(LevelSelectionTest, ALockedLevelOnlyLogsItsNumberAnUnlockedOneTakesTheSelection) {
    SaveData::Instance->LevelDatas = {LevelData(true, 0), LevelData(true, 0), LevelData(false, 0)};
    Screen(3);
    Show();
    // Reading the log texts also empties them, so this call drops what enabling logged and the
    // next check sees the click alone.
    LogTexts();
    screen->OnClickLevelButton(2);
    EXPECT_THAT(LogTexts(), ElementsAre("2"));
    EXPECT_EQ(SaveData::Instance->LastSelectedLevel, 0);
    EXPECT_TRUE(Selected(0));
    EXPECT_TRUE(Locked(2));
    EXPECT_FALSE(Selected(2));

    screen->OnClickLevelButton(1);
    // The levels are checked before LogTexts, which would leave no lines to look at.
    for (const LogLine& l : Log::Lines()) EXPECT_EQ(l.level, LogLevel::Debug) << l.text;
    EXPECT_THAT(LogTexts(), ElementsAre("1", "Unlocked", "Last Selected LEvel 1"));
    EXPECT_EQ(SaveData::Instance->LastSelectedLevel, 1);
    EXPECT_FALSE(Selected(0));
    EXPECT_FALSE(Locked(0));
    EXPECT_TRUE(Selected(1));
    EXPECT_TRUE(Locked(2));
    EXPECT_EQ(SavedFile()["LastSelectedLevel"], 0);  // reaches the file with the next save

    screen->OnClickLevelButton(9);  // no such level
    EXPECT_THAT(LogTexts(), ElementsAre("9"));
    EXPECT_EQ(SaveData::Instance->LastSelectedLevel, 1);
}

// The label is the index plus one, padded to two digits but not cut: index 0 gives "01", 9 gives
// "10" and 99 gives "100".
TEST_F(LevelSelectionTest, NumberLabelsHaveAtLeastTwoDigits) {
    Screen(100);
    Show();
    EXPECT_EQ(Label(0), "01");
    EXPECT_EQ(Label(9), "10");
    EXPECT_EQ(Label(99), "100");
}

TEST_F(LevelSelectionTest, AssignNumberWiresTheChildButtonsByPosition) {
    // Every level is unlocked, because a press on a locked one would leave the selection alone and
    // prove nothing about the wiring.
    SaveData::Instance->LevelDatas.assign(5, LevelData(true, 0));
    Screen(5);
    Show();
    // The fixture adds no listeners to the buttons. The press on the third button has to arrive as
    // index 2, its position among the children.
    screen->AssignNumber();
    buttons[2]->Press();
    EXPECT_EQ(SaveData::Instance->LastSelectedLevel, 2);
    EXPECT_TRUE(Selected(2));
}

TEST_F(LevelSelectionTest, PlayRaisesTheLoadingPanelsAndLoadsGamePlayFiveSecondsLater) {
    Screen(8);
    Show();
    screen->OnClickPlayButton();
    EXPECT_TRUE(loadingPanel->activeSelf());
    screen->OnClickPlay();
    EXPECT_TRUE(loadingScreens->activeSelf());
    // Still in "Test" at 4.8 s and in "GamePlay" at 5.2 s, so the load falls between the two.
    Seconds(4.8f);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Test");
    Seconds(0.4f);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "GamePlay");
}

TEST_F(LevelSelectionTest, TheWaitStandsStillWhileTheGameIsPaused) {
    Screen(8);
    Show();
    screen->OnClickPlay();
    // Paused directly after the click, the wait has its full five seconds left. Ten seconds at
    // scale 0 use up none of it, and 5.2 s after resuming complete it.
    Time::SetTimeScale(0);
    Seconds(10);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Test");
    Time::SetTimeScale(1);
    Seconds(5.2f);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "GamePlay");
}

TEST_F(LevelSelectionTest, AHandEditedSelectionIsHeldToTheUnlockedLevels) {
    struct Case {
        int stored;
        std::vector<bool> unlocked;
        int shown;
    } cases[] = {
        {-5, {true, true, false, false}, 0},  // negative: no level at all
        {3, {true, true, false, false}, 1},   // locked: the nearest open one below
        {99, {true, true, false, false}, 1},  // past the list
        {2, {false, false, true, false}, 2},  // open, though the ones before are not
        {0, {false, true, false, false}, 1},  // nothing open below: the first open one
        {1, {true, true, false, false}, 1},   // a good selection stays
    };
    // One screen serves all cases. Each round hides the panel at its end so that the next Show
    // enables it again.
    Screen(4);
    for (const Case& c : cases) {
        SaveData::Instance->LevelDatas.clear();
        for (bool u : c.unlocked) SaveData::Instance->LevelDatas.emplace_back(u, 0);
        SaveData::Instance->LastSelectedLevel = c.stored;
        Show();
        EXPECT_EQ(SaveData::Instance->LastSelectedLevel, c.shown) << c.stored;
        // All four markers are checked because the previous case left one on: between the third
        // and fourth case it has to move from level 1 to level 2.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Selected(i), i == c.shown) << c.stored << " level " << i;
        // The corrected value is in the file as well, so the correction has to come before the
        // save that the same enabling makes.
        EXPECT_EQ(SavedFile()["LastSelectedLevel"], c.shown) << c.stored;
        panel->SetActive(false);
    }
}

TEST_F(LevelSelectionTest, ALevelPastSevenIsReplacedByOneOfTheFirstSeven) {
    Screen(8);
    Show();
    std::set<int> drawn;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        Random::Seed(seed);
        // The stored values run through 8, 9 and 10, all past index 7. Seeding with the loop
        // counter makes the 200 draws the same on every run.
        SaveData::Instance->LastSelectedLevel = 8 + static_cast<int>(seed % 3);
        screen->OnClickPlay();
        drawn.insert(SaveData::Instance->LastSelectedLevel);
        // Each OnClickPlay starts a wait for the scene load; stopping it here keeps 200 of them
        // from piling up.
        screen->StopAllRoutines();
    }
    // Every index from 0 to 6 turns up and 7 does not, so the draw stays within the first seven. A
    // stored 7, the last of the eight levels, is kept as it is.
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    SaveData::Instance->LastSelectedLevel = 7;
    screen->OnClickPlay();
    EXPECT_EQ(SaveData::Instance->LastSelectedLevel, 7);
}

TEST_F(LevelSelectionTest, BackAndTheModePanelSwitchBetweenTheTwoPanels) {
    Screen(2);
    GameObject* horsePanel = Panel("horseSelection");
    // Both components hold handles to the same mode and level panels: a click on one side hides
    // its own panel and shows the other's, and the back button reverses it.
    auto* modes = Make<ModeSelection>("modes", modePanel, [&](ModeSelection& m) {
        m.modeSelectionPanel = Handle<GameObject>(modePanel);
        m.horseSelectionPanel = Handle<GameObject>(horsePanel);
        m.levelSelectionPanel = Handle<GameObject>(panel);
    });
    modePanel->SetActive(true);
    modes->OnClickPlayButton();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(modePanel->activeSelf());
    EXPECT_TRUE(File::Exists(SavePath()));  // the level panel's enabling ran
    screen->OnClickBackButton();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(modePanel->activeSelf());
    modes->OnClickBackButton();
    EXPECT_TRUE(horsePanel->activeSelf());
    EXPECT_FALSE(modePanel->activeSelf());
}

// The horse selection screen: clamped arrows and their containers, one handler per arrow, the
// gliding bars, and Play and Back.
#include <gmock/gmock.h>

#include <fstream>
#include <map>

#include "MenuFixture.h"
#include "core/GameManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Builds the horse selection screen from code and drives it as a player would, by pressing its
// arrows, Play and Back, then reads the result off the panels, models, texts and bars. Screen
// creates the objects and wires them into the component while the panel is still inactive, so a
// test can alter the setup before Show makes the panel active. After that each press acts at once,
// while the bars move as the engine steps. Screen appends to the models list and is meant to run
// once per test, before Show or any pointer member is used.
class PlayerSelectionTest : public MenuTest {
protected:
    // The screen with `horses` horses, horse i named "Horse<i>" with Speed (i + 1) / 10.
    QWV_PlayerSelection* Screen(int horses, bool enableInfo = true) {
        // All three panels start inactive, so a panel found active later was opened by the test or
        // by the screen itself.
        menuPanel = Panel("menuPanel");
        modePanel = Panel("modeSelectionPanel");
        panel = Panel("horseSelection", false);
        for (const char* bar : {"Speed", "SpeedLow", "Handling", "HandlingLow", "Brakes", "BrakesLow",
                                "Nitro", "NitroLow", "Fuel", "FuelLow"}) {
            bars[bar] = GameObject::Create(bar, panel)->AddComponent<Image>();
            // A fill of 0.2 is neither horse 0's Speed of 0.1 nor a full bar, so movement towards
            // either target can be seen.
            bars[bar]->SetFillAmount(0.2f);
        }
        name = GameObject::Create("PlayerName", panel)->AddComponent<Text>();
        info = GameObject::Create("PlayerInfoObject", panel);
        infoText = GameObject::Create("PlayerInfoText", info)->AddComponent<Text>();
        previousContainer = GameObject::Create("PreviousContainer", panel);
        nextContainer = GameObject::Create("NextContainer", panel);
        previous = GameObject::Create("PreviousButton", previousContainer)->AddComponent<Button>();
        next = GameObject::Create("NextButton", nextContainer)->AddComponent<Button>();
        back = GameObject::Create("BackButton", panel)->AddComponent<Button>();
        // The models are created outside the panel, so closing the panel does not close them with
        // it.
        for (int i = 0; i < horses; ++i) models.push_back(GameObject::Create("Model" + std::to_string(i)));
        // Make runs this lambda before it returns, so capturing the locals by reference is sound.
        // The component sits under the inactive panel, which leaves every handle filled in before
        // the screen is shown.
        screen = Make<QWV_PlayerSelection>("screen", panel, [&](QWV_PlayerSelection& s) {
            s.EnablePlayerInfo = enableInfo;
            s.Speed = Handle<Image>(bars["Speed"]);
            s.SpeedLow = Handle<Image>(bars["SpeedLow"]);
            s.Handling = Handle<Image>(bars["Handling"]);
            s.HandlingLow = Handle<Image>(bars["HandlingLow"]);
            s.Brakes = Handle<Image>(bars["Brakes"]);
            s.BrakesLow = Handle<Image>(bars["BrakesLow"]);
            s.Nitro = Handle<Image>(bars["Nitro"]);
            s.NitroLow = Handle<Image>(bars["NitroLow"]);
            s.Fuel = Handle<Image>(bars["Fuel"]);
            s.FuelLow = Handle<Image>(bars["FuelLow"]);
            // Only Speed differs between horses: three of them get 0.1, 0.2 and 0.3. The
            // attributes left out keep their defaults, which the bar tests rely on.
            for (int i = 0; i < horses; ++i) {
                QWV_PlayerSelection::PlayerAttributes horse;
                horse.PlayerName = "Horse" + std::to_string(i);
                horse.PlayerObject = Handle<GameObject>(models[i]);
                horse.PlayerInfo.PlayerInfoDescription = "About horse " + std::to_string(i);
                horse.PlayerInfo.Speed = (i + 1) / 10.0f;
                s.Players.push_back(horse);
            }
            s.PlayerName = Handle<Text>(name);
            s.PlayerInfoObject = Handle<GameObject>(info);
            s.PlayerInfoText = Handle<Text>(infoText);
            s.NextPlayer = Handle<Button>(next);
            s.PreviousPlayer = Handle<Button>(previous);
            s.BackToMenuButton = Handle<Button>(back);
            s.menuPanel = Handle<GameObject>(menuPanel);
            s.horseSelection = Handle<GameObject>(panel);
            s.modeSelectionPanel = Handle<GameObject>(modePanel);
        });
        return screen;
    }
    void Show() { panel->SetActive(true); }
    // Which horse is on the stand, by its model; -1 when none or several.
    int ModelShown() const {
        // A second active model turns the result into -2, and because only -1 is replaced by an
        // index, further active models cannot turn it back. With models 0 and 1 both active the
        // value goes 0, then -2, and -1 is returned.
        int shown = -1;
        for (size_t i = 0; i < models.size(); ++i)
            if (models[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown < 0 ? -1 : shown;
    }

    // These pointers only observe objects created through GameObject::Create. They are null until
    // Screen has run.
    GameObject *menuPanel = nullptr, *modePanel = nullptr, *panel = nullptr, *info = nullptr;
    GameObject *previousContainer = nullptr, *nextContainer = nullptr;
    std::map<std::string, Image*> bars;
    Text *name = nullptr, *infoText = nullptr;
    Button *previous = nullptr, *next = nullptr, *back = nullptr;
    std::vector<GameObject*> models;
    QWV_PlayerSelection* screen = nullptr;
};

// For Speed the first step gives 0.2 + (0.1 - 0.2) * 0.3 = 0.17. SpeedLow heads for 60, so the
// same step would reach about 18.1, and the fill is held at 1.
TEST_F(PlayerSelectionTest, FirstDisplayShowsHorseZeroAndEveryBarGlidesFromItsSceneFill) {
    Screen(3);
    Show();
    EXPECT_EQ(ModelShown(), 0);
    EXPECT_EQ(name->text, "Horse0");
    EXPECT_EQ(infoText->text, "About horse 0");
    Engine::Step(0.1f);  // t = 0.3: each bar closes 30 % of its distance
    EXPECT_FLOAT_EQ(bars["Speed"]->fillAmount(), 0.2f + (0.1f - 0.2f) * 0.3f);
    EXPECT_FLOAT_EQ(bars["SpeedLow"]->fillAmount(), 1.0f);  // a default of 60 fills the bar at once
    // A step of 0.5 s would make t 1.5. Without the limit the bar would overshoot its target
    // instead of landing on it.
    Frames(2, 0.5f);                                        // t is limited to 1: the bars arrive
    EXPECT_FLOAT_EQ(bars["Speed"]->fillAmount(), 0.1f);
    for (auto& [bar, image] : bars)
        if (bar != "Speed") {
            EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f) << bar;
        }
}

TEST_F(PlayerSelectionTest, TheArrowsStopAtBothEndsAndHideTheirContainer) {
    Screen(3);
    Show();
    // Five presses for three horses: two reach index 2 and the other three must change nothing.
    for (int i = 0; i < 5; ++i) next->Press();
    EXPECT_EQ(screen->currentPlayer, 2);
    EXPECT_EQ(ModelShown(), 2);
    EXPECT_FALSE(nextContainer->activeSelf());
    EXPECT_TRUE(previousContainer->activeSelf());
    screen->SelectPrevious();
    EXPECT_TRUE(nextContainer->activeSelf());
    EXPECT_TRUE(previousContainer->activeSelf());
    // One step back has already led to index 1, so the first of these four reaches 0 and the rest
    // test the lower stop.
    for (int i = 0; i < 4; ++i) screen->SelectPrevious();
    EXPECT_EQ(screen->currentPlayer, 0);
    EXPECT_EQ(name->text, "Horse0");
    EXPECT_FALSE(previousContainer->activeSelf());
    EXPECT_TRUE(nextContainer->activeSelf());
}

TEST_F(PlayerSelectionTest, BackAndReturnKeepsTheHorseAndManyEnablingsLeaveOneHandlerPerArrow) {
    int sceneCalls = 0;
    Screen(3);
    back->AddListener([&] { ++sceneCalls; });  // a run-time handler: enabling clears it
    // This is the kind of call a scene file stores, naming the component and method as text. It is
    // kept apart from the run-time listeners, so clearing those must leave it working.
    back->onClick.calls.push_back(
        {Handle<GameObject>(screen->gameObject()), "QWV_PlayerSelection", "OnClickBackButton", nullptr});
    Show();
    next->Press();
    ASSERT_TRUE(back->Press());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(menuPanel->activeSelf());
    // Back has just closed the panel, so each pass is a real enabling followed by a disabling.
    // Handlers added without clearing the old ones would pile up here.
    for (int i = 0; i < 10; ++i) {
        panel->SetActive(true);
        panel->SetActive(false);
    }
    panel->SetActive(true);
    EXPECT_EQ(name->text, "Horse1");
    next->Press();
    EXPECT_EQ(screen->currentPlayer, 2);  // one press, one horse
    // Next stops at index 2 however many handlers it has, so the press back is the sharper check:
    // two handlers would go from 2 to 0 instead of 1.
    previous->Press();
    EXPECT_EQ(screen->currentPlayer, 1);
    ASSERT_TRUE(back->Press());  // the scene's call survives the clearing of run-time handlers
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(sceneCalls, 0);  // a run-time handler on Back is cleared with the others
}

// With one horse both ends are the same index. A press hides the pressed arrow's container and
// shows the other one, even though the index never leaves 0.
TEST_F(PlayerSelectionTest, ASingleHorseKeepsIndexZeroAndSwapsTheContainers) {
    Screen(1);
    Show();
    next->Press();
    EXPECT_EQ(screen->currentPlayer, 0);
    EXPECT_TRUE(previousContainer->activeSelf());
    EXPECT_FALSE(nextContainer->activeSelf());
    previous->Press();
    EXPECT_EQ(screen->currentPlayer, 0);
    EXPECT_FALSE(previousContainer->activeSelf());
    EXPECT_TRUE(nextContainer->activeSelf());
    EXPECT_EQ(ModelShown(), 0);
}

TEST_F(PlayerSelectionTest, InfoSwitchedOffHidesTheBlockAndThreeBarsWhichStillMove) {
    Screen(2, false);
    // Switched off before Show, so that enabling the screen has its chance to turn the bar back on
    // and must not take it.
    bars["Nitro"]->gameObject()->SetActive(false);  // the scene's own choice stays
    Show();
    EXPECT_FALSE(info->activeSelf());
    for (const char* bar : {"Speed", "Handling", "Brakes"})
        EXPECT_FALSE(bars[bar]->gameObject()->activeSelf());
    for (const char* bar : {"SpeedLow", "HandlingLow", "BrakesLow", "Fuel", "FuelLow", "NitroLow"})
        EXPECT_TRUE(bars[bar]->gameObject()->activeSelf()) << bar;
    EXPECT_FALSE(bars["Nitro"]->gameObject()->activeSelf());
    // The hidden bars are driven by the screen, not by their own objects, so their fills leave 0.2
    // even while they are inactive.
    Frames(3);
    EXPECT_NE(bars["Speed"]->fillAmount(), 0.2f);
    EXPECT_NE(bars["Nitro"]->fillAmount(), 0.2f);
}

TEST_F(PlayerSelectionTest, PlayRecordsTheHorseAndOpensTheModes) {
    Screen(3);
    Show();
    screen->SelectNext();
    screen->SelectNext();
    screen->OnClickPlayButton();
    EXPECT_EQ(GameManager::Instance().currentSelectedCharacter, 2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(modePanel->activeSelf());
    // The manager is reached through a shared instance, so the index is put back to 0 rather than
    // left for a later test. The checks above are EXPECTs, so a mismatch still lets this line run.
    GameManager::Instance().currentSelectedCharacter = 0;
}

TEST_F(PlayerSelectionTest, HorseEntriesReadFromASceneFileKeepTheDefaultsTheyOmit) {
    TempDir scenes;
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the scene is registered and loaded.
    std::ofstream(scenes / "Horses.scene.json") << R"({ "scene": "Horses", "objects": [
        { "id": "storm", "name": "Storm" },
        { "id": "panel", "name": "horseSelection", "components": [ { "type": "QWV_PlayerSelection", "fields": {
            "Players": [ { "PlayerName": "Storm", "PlayerObject": "@storm",
                           "PlayerInfo": { "PlayerInfoDescription": "Grey", "Speed": 0.5 } } ] } } ] } ] })";
    SceneManager::RegisterScene("Horses", scenes / "Horses.scene.json");
    SceneManager::LoadSceneNow("Horses");
    auto* s = FindObjectOfType<QWV_PlayerSelection>();
    ASSERT_NE(s, nullptr);
    // Stops the test here if the list is empty, since the lines below index its first entry.
    ASSERT_EQ(s->Players.size(), 1u);
    EXPECT_EQ(s->Players[0].GetPlayerName(), "Storm");
    // The text "@storm" in the file refers to an object by its id, and the handle must resolve to
    // the object named "Storm".
    EXPECT_EQ(s->Players[0].PlayerObject.Get()->name, "Storm");
    EXPECT_EQ(s->Players[0].PlayerInfo.Speed, 0.5f);
    // Neither this field nor BrakesLow is in the file, so both must still hold the default of 30
    // after the entry is read.
    EXPECT_EQ(s->Players[0].PlayerInfo.handling, 30.0f);
    EXPECT_EQ(s->Players[0].PlayerInfo.BrakesLow, 30.0f);
}

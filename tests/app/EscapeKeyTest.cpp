// Esc and a controller's Start ("Pause" in the input layer) press the HUD's pause and resume, and go
// back from a menu panel that has a Back button; never through a panel or overlay above the button.
#include <gmock/gmock.h>

#include "engine/ui/UILayout.h"
#include "support/HeadlessGamePlayTest.h"

namespace {

using EscapeKeyTest = HeadlessGamePlayTest;

TEST_F(EscapeKeyTest, EscapePausesTheRideAndResumesItButDoesNothingOverTheCompletePanel) {
    Boot(0);
    Engine::RunFrame();
    PressEscape();
    EXPECT_TRUE(Active("pausePanel"));
    EXPECT_EQ(Time::timeScale(), 0);
    PressEscape();
    EXPECT_FALSE(Active("pausePanel")) << "the same key resumes";
    EXPECT_EQ(Time::timeScale(), 1);

    ASSERT_TRUE(Touch("Finish"));
    Seconds(2.5);
    ASSERT_TRUE(Active("completePanel"));
    Engine::RunFrame();
    PressEscape();
    EXPECT_FALSE(Active("pausePanel")) << "the pause button lies under the complete panel";
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(EscapeKeyTest, EscapeOnAMenuPanelGoesBackWhereItHasABackButtonAndNotUnderAnOverlay) {
    Engine::Start("MainMenu");
    Engine::RunFrame();
    struct Step {
        const char* open;    // the button that brings the panel up
        const char* panel;   // the panel Esc leaves
        const char* backTo;  // what it goes back to
    };
    for (const Step& step : {Step{"menuPanel/SettingsButton", "settingPanel", "menuPanel"},
                             Step{"menuPanel/ExitButton", "exitPanel", "menuPanel"},
                             Step{"menuPanel/PlayButton", "horseSelection", "menuPanel"}}) {
        SCOPED_TRACE(step.panel);
        Click(step.open);
        Engine::RunFrame();
        ASSERT_TRUE(Active(step.panel));
        PressEscape();
        EXPECT_FALSE(Active(step.panel));
        EXPECT_TRUE(Active(step.backTo));
    }

    PressEscape();
    EXPECT_TRUE(Active("menuPanel")) << "the main menu has no Back";
    EXPECT_FALSE(Engine::QuitRequested());

    Click("menuPanel/PlayButton");
    Click("horseSelection/PlayButton");
    Engine::RunFrame();
    ASSERT_TRUE(Active("modeSelectionPanel"));
    Click("modeSelectionPanel/PlayButton");
    Engine::RunFrame();
    ASSERT_TRUE(Active("levelSelectionPanel"));
    PressEscape();
    EXPECT_TRUE(Active("modeSelectionPanel"));
    PressEscape();
    EXPECT_TRUE(Active("horseSelection"));

    Click("horseSelection/PlayButton");
    Click("modeSelectionPanel/PlayButton");
    Click("levelSelectionPanel/PlayButton");  // the loading overlays come up
    Engine::RunFrame();
    ASSERT_TRUE(Active("loadingPanel"));
    PressEscape();
    EXPECT_TRUE(Active("levelSelectionPanel")) << "Back lies under the loading overlay";
}

}  // namespace

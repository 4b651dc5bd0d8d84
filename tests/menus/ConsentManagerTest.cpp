// The consent gate: the four cases of "Consent", acceptance, the wait and the one load.
#include <gmock/gmock.h>

#include <climits>
#include <optional>

#include "MenuFixture.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"

// Drives a ConsentManager among plain objects and reads the outcome from the stored Consent value,
// the two panels and the active scene. A test stores its value first and then calls Gate, because
// the gate has already decided by the time Gate returns. Seconds then moves the game forward to
// see whether the next scene loads after the wait. The scene stays "Test" until that load, so its
// name tells whether one took place.
class ConsentTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SceneManager::RegisterScene("MainMenu", [] { GameObject::Create("menuPanel"); });
    }

    // The first scene: panel and loading screen start hidden, as in the scene file.
    ConsentManager* Gate(bool autoLoad) {
        panel = Panel("ConsentPanel");
        loading = Panel("loadingScreen");
        accept = GameObject::Create("AcceptButton", panel)->AddComponent<Button>();
        // The fields are set in the callback, not afterwards, because the gate acts on them while
        // it is being made: the tests read Consent and the panels straight after this call,
        // without running a frame.
        return gate = Make<ConsentManager>("ConsentManager", nullptr, [&](ConsentManager& g) {
                   g.autoLoadNextScene = autoLoad;
                   g.NextScene = "MainMenu";
                   g.ConsentPanel = Handle<GameObject>(panel);
                   g.loadingScreen = Handle<GameObject>(loading);
                   g.PrivacyUrl = "https://example.com/privacy";
               });
    }
    // Keeps three outcomes apart: nullopt for a missing key, INT_MIN for a key that holds no
    // integer, and otherwise the number. The text "yes" therefore reads as INT_MIN.
    static std::optional<int> Consent() {
        if (!Prefs::HasKey("Consent")) return std::nullopt;
        return Prefs::GetInt("Consent", INT_MIN);
    }
    static std::string Scene() { return SceneManager::GetActiveSceneName(); }

    GameObject* panel = nullptr;
    GameObject* loading = nullptr;
    Button* accept = nullptr;
    ConsentManager* gate = nullptr;
};

TEST_F(ConsentTest, FirstRunShowsThePanelAndLoadsOnlyAfterAcceptAndTheWait) {
    Gate(false);
    EXPECT_EQ(Consent(), 0);
    EXPECT_TRUE(panel->activeSelf());
    Seconds(5);
    EXPECT_EQ(Scene(), "Test");
    EXPECT_FALSE(loading->activeSelf());

    // The call names its component and method as text, so the press also proves that
    // AcceptPrivacyBtn can be reached by name.
    accept->onClick.calls.push_back(
        {Handle<GameObject>(gate->gameObject()), "ConsentManager", "AcceptPrivacyBtn", nullptr});
    ASSERT_TRUE(accept->Press());
    EXPECT_EQ(Consent(), 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(loading->activeSelf());
    // The two checks bracket the wait: no load at 1.8 s, loaded at 2.3 s.
    Seconds(1.8f);
    EXPECT_EQ(Scene(), "Test");
    Seconds(0.5f);
    EXPECT_EQ(Scene(), "MainMenu");
}

// Without autoLoad only a stored 1 loads and only a 0 shows the panel; 7 or a text does neither
// and stays as stored. With autoLoad, a 7 or a missing key becomes 1 and the load follows with the
// panel hidden.
TEST_F(ConsentTest, EachStoredValueDecidesPanelAndLoad) {
    struct Case {
        const char* name;
        std::function<void()> store;
        bool autoLoad;
        bool panelShown;
        bool loads;
        std::optional<int> after;
    } cases[] = {
        {"accepted earlier", [] { Prefs::SetInt("Consent", 1); }, false, false, true, 1},
        {"seen, not accepted", [] { Prefs::SetInt("Consent", 0); }, false, true, false, 0},
        {"another number", [] { Prefs::SetInt("Consent", 7); }, false, false, false, 7},
        {"a text", [] { Prefs::SetString("Consent", "yes"); }, false, false, false, INT_MIN},
        {"another number, auto", [] { Prefs::SetInt("Consent", 7); }, true, false, true, 1},
        {"first run, auto", [] {}, true, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own SetUp and TearDown, since the first one ends in "MainMenu" and
        // the next must start from "Test" again.
        SetUp();
        c.store();
        Gate(c.autoLoad);
        EXPECT_EQ(panel->activeSelf(), c.panelShown);
        EXPECT_EQ(loading->activeSelf(), c.loads);
        Seconds(2.5f);
        EXPECT_EQ(Scene(), c.loads ? "MainMenu" : "Test");
        EXPECT_EQ(Consent(), c.after);
        TearDown();
    }
}

TEST_F(ConsentTest, AutomaticAcceptanceOfAnEarlierConsentLoadsTheNextSceneOnce) {
    Prefs::SetInt("Consent", 1);
    uint64_t before = SceneManager::LoadCount();
    Gate(true);
    // The stored 1 and autoLoad both ask for the load, yet one wait is running. Six seconds then
    // leave time for a second load to show up in LoadCount.
    EXPECT_EQ(RoutineScheduler::RunningCount(), 1u);  // the pool of a real start-up is not here
    Seconds(6);
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_EQ(SceneManager::LoadCount(), before + 1);
}

TEST_F(ConsentTest, ThePolicyButtonOpensThePageAndChangesNothingElse) {
    Gate(false);
    gate->OpenPolicyBtn();
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{"https://example.com/privacy"});
    EXPECT_EQ(Consent(), 0);
    EXPECT_TRUE(panel->activeSelf());
    Seconds(3);
    EXPECT_EQ(Scene(), "Test");
}

TEST_F(ConsentTest, CreationKeepsTheScreenOnSilencesTheLogAndAcceptanceRestoresTheClock) {
    Time::timeScale = 0;
    Gate(false);
    EXPECT_EQ(Application::ScreenSleep(), SleepTimeout::NeverSleep);
    EXPECT_FALSE(Log::IsEnabled());
    gate->AcceptPrivacyBtn();
    EXPECT_EQ(Time::timeScale, 1.0f);
    Seconds(2.2f);  // would stand still at time scale 0
    EXPECT_EQ(Scene(), "MainMenu");
}

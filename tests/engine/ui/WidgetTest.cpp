// The UI widgets as a player meets them: presses, slider changes, fill amounts.
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "support/EngineFixture.h"

using WidgetTest = EngineTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
// A scene operation that fails the way a save on a read-only folder does.
struct Saver : Component {
    // The text comes back word for word in the logged error that the last test compares in full,
    // so change both together.
    void SaveSettings() { throw std::runtime_error("cannot write SavedGame.json: Read-only file system"); }
    static void Register(ClassBinder<Saver>& c) { c.Operation("SaveSettings", &Saver::SaveSettings); }
};

// Keeps the error texts in logged order and drops the other levels. The last test calls this twice
// and expects just the slider's error the second time, so it relies on TakeLines emptying the log.
std::vector<std::string> Errors() {
    std::vector<std::string> texts;
    for (const LogLine& l : Log::TakeLines())
        if (l.level == LogLevel::Error) texts.push_back(l.text);
    return texts;
}
}  // namespace

TEST_F(WidgetTest, AButtonIgnoresPressesWhileInactiveOrNotInteractable) {
    auto* button = GameObject::Create("PlayButton")->AddComponent<Button>();
    int presses = 0;
    button->AddListener([&] { ++presses; });
    EXPECT_TRUE(button->Press());
    button->interactable = false;
    EXPECT_FALSE(button->Press());
    // Interactable again, so the next refusal can come from the inactive object alone.
    button->interactable = true;
    button->gameObject()->SetActive(false);
    EXPECT_FALSE(button->Press());
    EXPECT_EQ(presses, 1);
}

TEST_F(WidgetTest, RunTimeHandlersAreRemovedWithoutTouchingTheScenesCalls) {
    GameObject* target = GameObject::Create("T");
    auto* probe = target->AddComponent<Probe>();
    auto* button = GameObject::Create("B")->AddComponent<Button>();
    // A call of the kind a scene holds, naming component and operation as strings. Each press adds
    // 1 to the probe, so two presses leave 2.
    button->onClick.calls.push_back(
        {Handle<GameObject>(target), "Probe", "Add", std::make_shared<const nlohmann::ordered_json>(1)});
    int first = 0, second = 0;
    int id = button->AddListener([&] { ++first; });
    button->AddListener([&] { ++second; });
    button->RemoveListener(id);
    button->Press();
    // From here only the scene's call is left: the second press takes the probe from 1 to 2, while
    // second stays at 1.
    button->RemoveAllListeners();
    button->Press();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(probe->number, 2);
}

TEST_F(WidgetTest, SliderHandlersRunOnlyWhenTheValueChanges) {
    auto* slider = GameObject::Create("soundSlider")->AddComponent<Slider>();
    std::vector<float> seen;
    slider->AddListener([&](float v) { seen.push_back(v); });
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    // 7 becomes 1, which differs from 0.5, so handlers run with the clamped value and the
    // following SetValue(1) changes nothing.
    slider->SetValue(7.0f);  // clamped to the range
    slider->SetValue(1.0f);  // already there
    slider->SetValueWithoutNotify(0.2f);
    EXPECT_THAT(seen, ::testing::ElementsAre(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
}

TEST_F(WidgetTest, FillAmountIsHeldBetweenZeroAndOne) {
    auto* image = GameObject::Create("bar")->AddComponent<Image>();
    // The first pair is spelled out to fix the list's element type, which bare braces cannot do.
    for (auto [in, out] : {std::pair{0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}}) {
        image->SetFillAmount(in);
        EXPECT_FLOAT_EQ(image->fillAmount(), out);
    }
}

TEST_F(WidgetTest, AHandlerThatThrowsIsLoggedAndThePressAndTheOtherHandlersGoOn) {
    RegisterComponent<Saver>("Saver");
    GameObject* panel = GameObject::Create("settingPanel");
    panel->AddComponent<Saver>();
    auto* probe = panel->AddComponent<Probe>();
    auto* button = GameObject::Create("SaveButton", panel)->AddComponent<Button>();
    // The failing call goes first, so the Add after it proves that the remaining calls still run.
    // The listeners below follow the same order.
    button->onClick.calls.push_back({Handle<GameObject>(panel), "Saver", "SaveSettings", nullptr});
    button->onClick.calls.push_back(
        {Handle<GameObject>(panel), "Probe", "Add", std::make_shared<const nlohmann::ordered_json>(1)});
    int listened = 0;
    button->AddListener([] { throw std::runtime_error("no room"); });
    button->AddListener([&] { ++listened; });

    bool pressed = false;
    EXPECT_NO_THROW(pressed = button->Press());
    EXPECT_TRUE(pressed);
    EXPECT_EQ(probe->number, 1);
    EXPECT_EQ(listened, 1);
    auto errors = Errors();
    // An assert, because the checks below index both entries. The scene's call is expected to fail
    // ahead of the run-time handler.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(
        errors[0],
        "Saver.SaveSettings on 'settingPanel' failed: cannot write SavedGame.json: Read-only file system");
    // Stops before the line number, so edits above the AddListener call do not break the match.
    EXPECT_THAT(errors[1], HasSubstr("Handler of Button on 'SaveButton' (added at ui/WidgetTest.cpp:"));
    EXPECT_THAT(errors[1], HasSubstr("failed: no room"));

    auto* slider = GameObject::Create("soundSlider", panel)->AddComponent<Slider>();
    std::vector<float> seen;
    slider->AddListener([](float) { throw std::runtime_error("no room"); });
    slider->AddListener([&](float v) { seen.push_back(v); });
    EXPECT_NO_THROW(slider->SetValue(0.5f));
    EXPECT_THAT(seen, ElementsAre(0.5f));
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("Handler of Slider on 'soundSlider'")));
}

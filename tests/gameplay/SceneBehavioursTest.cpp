// The small scene behaviours, each on an object made in code.
#include <gmock/gmock.h>

#include "core/GameManager.h"
#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/input/Input.h"
#include "engine/io/File.h"
#include "engine/platform/Application.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"
#include "gameplay/AutoDeactive.h"
#include "gameplay/Autohide.h"
#include "gameplay/CharacterSelector.h"
#include "gameplay/CoinUpdate.h"
#include "gameplay/EventTriggereer.h"
#include "gameplay/MaterialOffest.h"
#include "gameplay/SprintHorseManual.h"
#include "gameplay/camorbit.h"
#include "packages/horse/Animator.h"
#include "support/EngineFixture.h"
#include "support/RunGallop.h"

namespace {

// Registers the behaviours under their names anew for each test, after the engine's own set-up, so
// that the tests can add them to objects built in code.
class SceneBehavioursTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterComponent<Autohide>("Autohide");
        RegisterComponent<AutoDeactive>("AutoDeactive");
        RegisterComponent<camorbit>("camorbit");
        RegisterComponent<EventTriggereer>("EventTriggereer");
        RegisterComponent<SprintHorseManual>("SprintHorseManual");
        RegisterComponent<CharacterSelector>("CharacterSelector");
        RegisterComponent<Animator>("Animator");
        RegisterComponent<CoinUpdate>("CoinUpdate");
        RegisterComponent<MaterialOffest>("MaterialOffest");
        RegisterComponent<MeshRenderer>("MeshRenderer");
    }
    void TearDown() override { EngineTest::TearDown(); }
    // Creates an object with one component and returns the component; the object itself is handed
    // back through the second argument when that is not null.
    template <class T>
    static T* Make(const char* name, GameObject** object = nullptr) {
        GameObject* o = GameObject::Create(name);
        if (object) *object = o;
        return o->AddComponent<T>();
    }
};

}  // namespace

TEST_F(SceneBehavioursTest, AutohideSwitchesOffAfterFiveRealSecondsAlsoWhilePausedAndRestartsOnEachEnabling) {
    GameObject* note = nullptr;
    Make<Autohide>("note", &note);
    // With the time scale at 0 no scaled time passes, so only a wait in real time can end. At 0.1
    // s a frame, 49 frames are 4.9 s and two more make 5.1 s, on either side of the five.
    Time::SetTimeScale(0);
    Frames(49);
    EXPECT_TRUE(note->activeSelf());
    Frames(2);
    EXPECT_FALSE(note->activeSelf());

    note->SetActive(true);
    // Thirty frames before and thirty after the switch make 6 s in all. Had the first wait
    // survived, the note would be off by then; the new one ends only after 30 + 21 = 51 frames, or
    // 5.1 s.
    Frames(30);
    note->SetActive(false);  // drops the pending wait
    note->SetActive(true);
    Frames(30);
    EXPECT_TRUE(note->activeSelf()) << "3 s after the last enabling";
    Frames(21);
    EXPECT_FALSE(note->activeSelf());
}

TEST_F(SceneBehavioursTest, AutoDeactiveCountsScaledTimeFromEachEnablingAndGoesOffOnlyPastSix) {
    GameObject* fx = nullptr;
    Make<AutoDeactive>("fx", &fx);
    Frames(20, 0.25f);  // 5 s
    Time::SetTimeScale(0);
    // This is 25 s of frames at scale 0, far beyond the limit, yet none of it may count.
    Frames(100, 0.25f);
    EXPECT_TRUE(fx->activeSelf()) << "paused: the count stands still";
    Time::SetTimeScale(1);
    // Switching off and on drops the 5 s gathered so far; if they were kept, the limit would be
    // passed during the next 24 frames.
    fx->SetActive(false);
    fx->SetActive(true);
    // 0.25 has an exact binary form, so 24 steps add up to 6 without rounding and the test can
    // tell "past six" from "six reached". One more step makes 6.25.
    Frames(24, 0.25f);  // exactly 6 s
    EXPECT_TRUE(fx->activeSelf());
    Frames(1, 0.25f);
    EXPECT_FALSE(fx->activeSelf());
}

TEST_F(SceneBehavioursTest, CamorbitFacesThePointOnceAndTurnsNineDegreesInHalfASecondFrame) {
    GameObject* target = GameObject::Create("target");
    target->transform.position = {0, 0, 10};
    GameObject* cam = nullptr;
    auto* orbit = Make<camorbit>("cam", &cam);
    orbit->target = Handle<GameObject>(target);
    // A frame of zero length lets the behaviour start and aim without turning, so the orbit begins
    // exactly at distance 10 in front of the point.
    Frames(1, 0.0f);  // Start: faces +z, towards the point
    EXPECT_NEAR(cam->transform.Forward().z, 1, 1e-4);
    // The point is moved after the start, so an orbit that read the target again would end up
    // somewhere else.
    target->transform.position = {50, 0, 50};  // not followed
    // Nine degrees in half a second is 18 a second. From the origin, around (0, 10), that leads to
    // x = -10 sin 9° = -1.56 and z = 10 - 10 cos 9° = 0.12.
    Frames(1, 0.5f);
    const Vec3 p = cam->transform.worldPosition();
    // 9 degrees about (0, 10): the camera at distance 10 moves round to the -x side.
    EXPECT_NEAR(p.x, -10 * std::sin(9 * 3.14159265f / 180), 1e-3);
    EXPECT_NEAR(p.z, 10 - 10 * std::cos(9 * 3.14159265f / 180), 1e-3);
    const Vec3 f = cam->transform.Forward();
    // atan2(x, z) gives the heading measured from +z, so it has to equal the angle travelled if
    // the camera keeps looking at the centre.
    EXPECT_NEAR(std::atan2(f.x, f.z) * 180 / 3.14159265f, 9, 1e-2) << "still facing the point";
}

TEST_F(SceneBehavioursTest, CharacterSelectorShowsTheChosenHorseAndLeavesEverythingForAnUnknownIndex) {
    // Index 1 is one of the three models and 5 is beyond them. For 5 the comparison with i is
    // false each time, so all models must stay off and the avatar must keep its name.
    for (int chosen : {1, 5}) {
        GameManager::Instance().currentSelectedCharacter = chosen;
        GameObject* rigObject = GameObject::Create("rig");
        auto* animator = rigObject->AddComponent<Animator>();
        animator->avatar.name = "original";
        auto* selector = Make<CharacterSelector>("selector");
        selector->animator = Handle<Animator>(animator);
        std::vector<GameObject*> models;
        for (int i = 0; i < 3; ++i) {
            models.push_back(GameObject::Create("model" + std::to_string(i)));
            // The models start switched off, and the list is filled before the first frame,
            // because that frame is when the choice is applied.
            models.back()->SetActive(false);
            CharaxterData d;
            d.characterAvatar.name = "rig" + std::to_string(i);
            d.characterObj = Handle<GameObject>(models.back());
            selector->charaxterDatas.push_back(d);
        }
        Frames(1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(models[i]->activeSelf(), i == chosen) << chosen;
        EXPECT_EQ(animator->avatar.name, chosen == 1 ? "rig1" : "original");
    }
    GameManager::Instance().currentSelectedCharacter = 0;
}

TEST_F(SceneBehavioursTest, EventTriggereerRelaysEnablingAndDisablingAtOnceOrAfterItsDelay) {
    GameObject* probe = GameObject::Create("probe");
    probe->AddComponent<Probe>()->label = "p";
    GameObject* relayObject = GameObject::Create("relay");
    // The object is off while the component is added and wired, so the first enabling already
    // finds its calls in place.
    relayObject->SetActive(false);
    auto* relay = relayObject->AddComponent<EventTriggereer>();
    relay->onEnableEvent.calls.push_back({Handle<GameObject>(probe), "Probe", "Poke", nullptr});
    relay->onDisableEvent.calls.push_back(
        {Handle<GameObject>(probe), "Probe", "Add", std::make_shared<const nlohmann::ordered_json>(5)});
    // Throws away what the set-up wrote to the journal, so that the entries read later come from
    // the relay.
    TakeJournal();
    relayObject->SetActive(true);
    relayObject->SetActive(false);
    EXPECT_THAT(TakeJournal(), ::testing::Contains("p.Poke"));
    EXPECT_EQ(probe->GetComponent<Probe>()->number, 5);

    // The relay is off at this point, so the delay is in place before the next enabling. Four
    // frames are 0.4 s, too early for the 0.5 s delay, and two more make 0.6 s.
    relay->useDelay = true;
    relay->delayAmount = 0.5f;
    relayObject->SetActive(true);
    Frames(4);
    EXPECT_THAT(TakeJournal(), ::testing::Not(::testing::Contains("p.Poke")));
    Frames(2);
    EXPECT_THAT(TakeJournal(), ::testing::Contains("p.Poke"));

    // Nothing wired: enabling and disabling do nothing at all.
    GameObject* bare = GameObject::Create("bare");
    bare->AddComponent<EventTriggereer>();
    bare->SetActive(false);
    bare->SetActive(true);
    Frames(2);
}

TEST_F(SceneBehavioursTest, CoinUpdateShowsTheBalanceAndGiveCoinsAddsAnyAmountAndSaves) {
    // The save goes into a temporary directory that is removed with the test, and the shared
    // instance is dropped at the end so that it does not carry this balance into another test.
    TempDir data;
    Application::SetPersistentDataPath(data.path());
    SaveData::Instance = std::make_shared<SaveData>();
    GameObject* label = GameObject::Create("Cointxt");
    auto* text = label->AddComponent<Text>();
    auto* coins = label->AddComponent<CoinUpdate>();
    coins->coinText = Handle<Text>(text);
    // A new save starts with 5 coins, so 5 - 10 = -5: a negative amount is accepted and the
    // balance is not held at zero.
    coins->GiveCoins(-10);
    EXPECT_EQ(SaveData::Instance->Coins, -5);
    EXPECT_TRUE(File::Exists(data / "SavedGame.json"));
    Frames(1);
    EXPECT_EQ(text->text, "-5");
    SaveData::Instance->Coins = 2147483647;
    coins->GiveCoins(1);  // wraps like the 32-bit balance, no undefined overflow
    // The lowest int is written as a subtraction because 2147483648 alone does not fit an int; the
    // minus sign would be applied only after the literal got its type.
    EXPECT_EQ(SaveData::Instance->Coins, -2147483647 - 1);
    SaveData::Instance.reset();
}

TEST_F(SceneBehavioursTest, SprintHorseManualLogsAndRelaysTheKeysEdgesOnly) {
    GameObject* probe = GameObject::Create("probe");
    probe->AddComponent<Probe>()->label = "p";
    auto* relay = Make<SprintHorseManual>("sprint");
    relay->keyCode = "Sprint";
    relay->onDown.calls.push_back({Handle<GameObject>(probe), "Probe", "Poke", nullptr});
    relay->onUp.calls.push_back(
        {Handle<GameObject>(probe), "Probe", "Add", std::make_shared<const nlohmann::ordered_json>(1)});
    auto frame = [] {
        Input::NewFrame();
        Engine::Step(0.1f);
    };
    frame();
    // Drops the lines logged while starting, since the list checked below must hold the two edges
    // and nothing else.
    Log::TakeLines();
    Input::SetButton("Sprint", true);
    frame();
    for (int i = 0; i < 5; ++i) frame();  // held: nothing
    Input::SetButton("Sprint", false);
    frame();
    std::vector<std::string> lines;
    for (const LogLine& l : Log::TakeLines()) {
        lines.push_back(l.text);
        EXPECT_EQ(l.level, LogLevel::Debug) << l.text;
    }
    // ElementsAre compares the whole list in order, so a line repeated while the key is held would
    // fail, and the two spaces after "UP" are part of the text.
    EXPECT_THAT(lines, ::testing::ElementsAre("Down", "UP  "));
    EXPECT_EQ(probe->GetComponent<Probe>()->number, 1);
}

TEST_F(SceneBehavioursTest, MaterialOffestScrollsItsOwnRendererSidewaysWithoutWrapping) {
    GameObject* banner = nullptr;
    auto* renderer = Make<MeshRenderer>("banner", &banner);
    // A second renderer stands by untouched, to show that the scrolling stays with the material of
    // the banner.
    GameObject* other = GameObject::Create("other");
    auto* otherRenderer = other->AddComponent<MeshRenderer>();
    banner->AddComponent<MaterialOffest>();
    Frames(1, 0.0f);
    // 30 frames of 0.1 s at 0.5 a second give 1.5; a value above 1 shows that the offset is not
    // brought back into the range from 0 to 1.
    Frames(30, 0.1f);
    EXPECT_NEAR(renderer->material.textureOffset.x, 1.5f, 1e-4) << "0.5 a second for 3 s";
    EXPECT_EQ(renderer->material.textureOffset.y, 0);
    EXPECT_EQ(otherRenderer->material.textureOffset.x, 0);
}

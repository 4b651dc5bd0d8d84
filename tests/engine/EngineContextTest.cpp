// Engine::Reset returns the process to a fresh start: the engine's services and the game's own
// singletons, in an order where teardown hooks still find what they use.
#include <gmock/gmock.h>

#include <memory>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/RoutineScheduler.h"
#include "remoteconfig/GameMetaLoader.h"
#include "support/EngineFixture.h"
#include "support/RunGallop.h"

using ::testing::IsSupersetOf;

namespace {

// Notes, when it is destroyed, whether the game's save record still existed.
class Witness : public Component {
public:
    static inline std::vector<std::string> seen;
    static void Register(ClassBinder<Witness>&) {}
    void Start() override { StartRoutine(Forever()); }
    void OnDestroy() override {
        seen.push_back(gameObject()->name + (SaveData::Instance ? " with save" : ""));
    }
    void Noted() {}

private:
    Routine Forever() {
        for (;;) co_await NextFrame();
    }
};

using EngineContextTest = EngineTest;

}  // namespace

TEST_F(EngineContextTest, ResetTearsDownEveryServiceAndTheGameSingletons) {
    RegisterComponent<Witness>("Witness");
    TempDir dir;
    Witness::seen.clear();

    // A process in the middle of a game.
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<Witness>();
    DontDestroyOnLoad(kept);
    Witness* here = GameObject::Create("Here")->AddComponent<Witness>();
    here->Invoke("Poke", 100);
    Resources::Register(
        std::make_shared<Template>(Template{"Made", "code", nlohmann::ordered_json::array(), {}}));
    SaveData::Instance = std::make_shared<SaveData>();
    GameManager::Instance().currentLevelReward = 40;
    GameManager::Instance().onCoinCollect.Add(here, &Witness::Noted);
    GameMetaLoader::Instance().mainJSON = SaveData::Instance->mainJSON;
    Application::SetPersistentDataPath(dir.path());
    Application::SetFocused(false);
    Settings::Override("productName", "Elsewhere");
    Prefs::Open(dir.path());
    Prefs::SetInt("MainJSONVersion", 3);
    Time::timeScale = 0.5f;
    Engine::OnBeforeFirstScene([] {});
    Frames(3);
    ASSERT_EQ(RoutineScheduler::RunningCount(), 2u);

    Engine::Reset();

    // Both scenes' objects got their teardown while the game's state was still there.
    EXPECT_THAT(Witness::seen, IsSupersetOf({"Kept with save", "Here with save"}));
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "");
    EXPECT_TRUE(AllObjects().empty());
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
    EXPECT_FALSE(SceneManager::IsRegistered("Test"));
    EXPECT_EQ(Resources::Load("Made"), nullptr);
    EXPECT_EQ(Time::frameCount, 0u);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(SaveData::Instance, nullptr);
    EXPECT_EQ(GameManager::Instance().currentLevelReward, 0);
    EXPECT_EQ(GameManager::Instance().onCoinCollect.Count(), 0u);
    EXPECT_EQ(GameMetaLoader::Instance().mainJSON, nullptr);
    EXPECT_TRUE(Application::isFocused());
    EXPECT_FALSE(Prefs::HasKey("MainJSONVersion"));
    EXPECT_NE(Settings::GetString("productName"), "Elsewhere");
    EXPECT_FALSE(Engine::QuitRequested());

    // And it runs again as from the start, the invoke that was pending gone with its component.
    SceneManager::RegisterScene("Again", [] { GameObject::Create("New")->AddComponent<Probe>(); });
    Engine::Start("Again");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Again");
    EXPECT_THAT(TakeJournal(),
                ::testing::ElementsAre("New.Awake", "New.OnEnable", "New.Start", "New.Update"));
}

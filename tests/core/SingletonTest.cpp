// The singleton bases and the event hub.
#include <gmock/gmock.h>

#include "core/GameManager.h"
#include "core/PersistentSingleton.h"
#include "core/Singleton.h"
#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"

namespace {

// Checks what Instance() returns for three singleton bases as duplicates appear, scenes reload and
// the engine quits, and that event handlers do not pile up across loads. Solo, Keeper and Plain
// are empty components, one per base, which the fixture registers by name before a test adds them.
// Tests create objects directly or through a scene's builder lambda, and run frames after
// LoadScene before looking at the result.
class Solo : public Singleton<Solo> {
public:
    static void Register(ClassBinder<Solo>&) {}
};

class Keeper : public PersistentSingleton<Keeper> {
public:
    static void Register(ClassBinder<Keeper>&) {}
};

class Plain : public StaticInstance<Plain> {
public:
    static void Register(ClassBinder<Plain>&) {}
};

// Adds its handler when it starts and removes it when disabled, as the HUD does.
struct Hud : Component {
    // Static, so the count spans every Hud the scene loads create; a test must zero it before
    // counting.
    static inline int calls = 0;
    static void Register(ClassBinder<Hud>&) {}
    void Start() override { GameManager::Instance().onCoinCollect.Add(this, &Hud::Coin); }
    // Must name the same object and method as the Add in Start, or the hub, which outlives the
    // scene, keeps a handler for a Hud that is gone.
    void OnDisable() override { GameManager::Instance().onCoinCollect.Remove(this, &Hud::Coin); }
    void Coin() { ++calls; }
};

class SingletonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterComponent<Solo>("Solo");
        RegisterComponent<Keeper>("Keeper");
        RegisterComponent<Plain>("Plain");
    }
};

}  // namespace

TEST_F(SingletonTest, ASecondComponentDestroysItsOwnObjectAndTheFirstStaysRegistered) {
    Solo* first = GameObject::Create("First")->AddComponent<Solo>();
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), first);
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_FALSE(first->IsDestroyed());
}

TEST_F(SingletonTest, AReloadedScenesComponentRegistersItself) {
    SceneManager::RegisterScene("Level", [] { GameObject::Create("Controller")->AddComponent<Solo>(); });
    SceneManager::LoadSceneNow("Level");
    Solo* before = Solo::Instance();
    ASSERT_TRUE(before);
    SceneManager::LoadScene("Level");
    Frames(1);
    // If the base kept the old component and treated the new one as a duplicate, these checks
    // would fail.
    ASSERT_TRUE(Solo::Instance());
    EXPECT_FALSE(Solo::Instance()->IsDestroyed());
    EXPECT_EQ(Solo::Instance()->gameObject()->scene(), &SceneManager::ActiveScene());
}

TEST_F(SingletonTest, APersistentSingletonSurvivesSceneLoadsAndADuplicateInTheNewSceneGoes) {
    SceneManager::RegisterScene("Menu", [] { GameObject::Create("Audio")->AddComponent<Keeper>(); });
    SceneManager::LoadSceneNow("Menu");
    Keeper* kept = Keeper::Instance();
    SceneManager::LoadScene("Menu");
    Frames(2);
    EXPECT_EQ(Keeper::Instance(), kept);
    EXPECT_EQ(kept->gameObject()->scene(), &SceneManager::PersistentScene());
    int keepers = 0;
    // The comparison adds 1 for an object holding a Keeper and 0 otherwise; the builder ran twice,
    // so a surviving duplicate would make 2.
    for (GameObject* o : AllObjects()) keepers += o->GetComponent<Keeper>() != nullptr;
    EXPECT_EQ(keepers, 1);
}

TEST_F(SingletonTest, AfterTheQuitHookInstanceIsEmpty) {
    GameObject::Create("P")->AddComponent<Plain>();
    GameObject::Create("S")->AddComponent<Solo>();
    // Both must be set first, or the null checks after Quit would prove nothing.
    ASSERT_TRUE(Plain::Instance() && Solo::Instance());
    Engine::Quit();
    EXPECT_EQ(Plain::Instance(), nullptr);
    EXPECT_EQ(Solo::Instance(), nullptr);
}

TEST_F(SingletonTest, TheHubIsOneObjectForTheWholeProcess) {
    GameManager& hub = GameManager::Instance();
    EXPECT_EQ(&hub, &GameManager::Instance());
    EXPECT_EQ(hub.currentSelectedCharacter, 0);
    EXPECT_EQ(hub.currentLevelReward, 0);
    hub.onLevelComplete.Raise();  // nobody listening: nothing happens
}

TEST_F(SingletonTest, AGameplaySceneLoadedTwiceHasExactlyOneLiveHandlerPerListener) {
    RegisterComponent<Hud>("Hud");
    SceneManager::RegisterScene("GamePlay", [] { GameObject::Create("HUD")->AddComponent<Hud>(); });
    for (int load = 0; load < 2; ++load) {
        SceneManager::LoadScene("GamePlay");
        Frames(2);
    }
    Hud::calls = 0;
    GameManager::Instance().onCoinCollect.Raise();
    EXPECT_EQ(Hud::calls, 1);
    // A stale entry that Raise skipped would leave calls at 1 but show here as 2.
    EXPECT_EQ(GameManager::Instance().onCoinCollect.Count(), 1u);
}

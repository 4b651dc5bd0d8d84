// Start-up: the timer pool and the loaded save record are in place before the first scene wakes.
#include <gmock/gmock.h>

#include "core/BootGame.h"
#include "core/CodePool.h"
#include "core/CodePoolManager.h"
#include "core/SaveData.h"
#include "engine/io/File.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"
#include "support/RunGallop.h"

namespace {

// Notes, when it wakes, what start-up left for it.
class FirstSceneProbe : public Component {
public:
    static inline bool sawPool = false, sawSave = false;
    static void Register(ClassBinder<FirstSceneProbe>&) {}
    void Awake() override {
        sawPool = CodePoolManager::Instance() != nullptr;
        sawSave = SaveData::Instance != nullptr && !SaveData::Instance->hashOfSaveData.empty();
    }
};

}  // namespace

TEST_F(EngineTest, StartUpBringsUpThePoolAndTheSaveRecordBeforeTheFirstScene) {
    TempDir data;
    Application::SetPersistentDataPath(data.path());
    RegisterComponent<CodePoolManager>("CodePoolManager");
    RegisterComponent<CodePool>("CodePool");
    RegisterComponent<FirstSceneProbe>("FirstSceneProbe");
    SceneManager::RegisterScene("First",
                                [] { GameObject::Create("probe")->AddComponent<FirstSceneProbe>(); });
    SaveData::Instance.reset();
    Engine::OnBeforeFirstScene(&BootGame::InitGame);
    Engine::Start("First");
    EXPECT_TRUE(FirstSceneProbe::sawPool);
    EXPECT_TRUE(FirstSceneProbe::sawSave);
    EXPECT_TRUE(File::Exists(data / "SavedGame.json"));

    // The manager is kept across scene loads and makes its members in its first frame.
    CodePoolManager* pool = CodePoolManager::Instance();
    EXPECT_EQ(pool->gameObject()->scene(), &SceneManager::PersistentScene());
    Frames(1);
    EXPECT_EQ(static_cast<int>(pool->codePools.size()), pool->numberOfCodeNeedForPooling);
    EXPECT_GT(pool->numberOfCodeNeedForPooling, 0);
    SaveData::Instance.reset();
}

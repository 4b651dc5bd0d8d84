#include "remoteconfig/GameMetaLoader.h"

#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/Engine.h"

namespace {
std::unique_ptr<GameMetaLoader> instance;
}  // namespace

GameMetaLoader& GameMetaLoader::Instance() {
    [[maybe_unused]] static const bool registered = (Engine::OnReset(&GameMetaLoader::ResetForTests), true);
    if (!instance) instance = std::make_unique<GameMetaLoader>();
    return *instance;
}

void GameMetaLoader::LoadGameMeta() {
    // Start-up normally made the record already; this covers a reader that comes first.
    if (!SaveData::Instance) {
        SaveData::Instance = std::make_shared<SaveData>();
        QWDataBase::LoadProgress();
    }
    mainJSON = SaveData::Instance->mainJSON;
}

std::shared_ptr<MainJSONData> GameMetaLoader::GetGameMeta() {
    if (!mainJSON) LoadGameMeta();
    return mainJSON;
}

void GameMetaLoader::ResetForTests() {
    instance.reset();
}

#include "remoteconfig/GameMetaLoader.h"

#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/EngineContext.h"
#include "engine/base/ServiceSlot.h"

namespace {
// The loader is a service of the engine context: every reset makes a fresh one.
[[maybe_unused]] const bool registered =
    (EngineContext::AddService(&ServiceSlot<GameMetaLoader>::Make), true);
}  // namespace

GameMetaLoader& GameMetaLoader::Instance() {
    return ServiceSlot<GameMetaLoader>::Get();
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

#include "core/BootGame.h"

#include <memory>
#include <stdexcept>

#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

void BootGame::InitGame() {
    // 1. The timer pool manager; its creation hook sets CodePoolManager::Instance() right here.
    auto poolTemplate = Resources::Load("CodePoolManager");
    if (!poolTemplate) throw std::runtime_error("built-in resource template \"CodePoolManager\" is missing");
    GameObject* pool = Instantiate(*poolTemplate);
    DontDestroyOnLoad(pool);

    // 2. A save record with its defaults, 3. read and verified from disk over it.
    SaveData::Instance = std::make_shared<SaveData>();
    QWDataBase::LoadProgress();
}

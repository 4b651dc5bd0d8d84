/*
 * Runs a level from spawn to completion: health is refilled in Awake, the level is created in
 * Start, and the hub's completion event then unlocks the next one in the save. The selected index
 * comes from the save unless isDebug is set, and links spawning to unlocking.
 */
#include "gameplay/GamePlayController.h"

#include "core/GameManager.h"
#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/io/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "gameplay/PlayerBehaviour.h"

void GamePlayController::Register(ClassBinder<GamePlayController>& c) {
    c.Field("isDebug", &GamePlayController::isDebug);
    c.Field("currentLevelToSpawn", &GamePlayController::currentLevelToSpawn);
    c.Field("levels", &GamePlayController::levels);
    c.Field("horses", &GamePlayController::horses);
    c.Operation("SpawnLevel", &GamePlayController::SpawnLevel);
    c.Operation("KeepThisHorseEnableAndDisableOther",
                &GamePlayController::KeepThisHorseEnableAndDisableOther);
}

void GamePlayController::Awake() {
    Singleton::Awake();
    // Before any Start of the scene, so the HUD's first health text and hearts show the refill.
    if (IsRegistered()) PlayerBehaviour::RefillSpentHealth();
}

void GamePlayController::Start() {
    SpawnLevel();
    GameManager::Instance().onLevelComplete.Add(this, &GamePlayController::UnlockNewLevelInDataBase);
}

// Mirrors the Add in Start, so the hub no longer calls this object once it is disabled.
void GamePlayController::OnDisable() {
    GameManager::Instance().onLevelComplete.Remove(this, &GamePlayController::UnlockNewLevelInDataBase);
}

void GamePlayController::SpawnLevel() {
    // Overwrites the authored index, which counts only in debug mode or when there is no save.
    if (!isDebug && SaveData::Instance) currentLevelToSpawn = SaveData::Instance->LastSelectedLevel;
    for (size_t i = 0; i < levels.size(); ++i) {
        // An index outside the list spawns nothing and leaves both spawned_ and the hub's reward
        // as they were.
        if (static_cast<int32_t>(i) != currentLevelToSpawn) continue;
        if (const Template* t = levels[i].levelTemplate.Get()) spawned_ = Handle<GameObject>(Instantiate(*t));
        GameManager::Instance().currentLevelReward = levels[i].levelReward;
    }
}

// An id that matches no index switches every horse off.
void GamePlayController::KeepThisHorseEnableAndDisableOther(int id) {
    for (size_t i = 0; i < horses.size(); ++i)
        if (GameObject* horse = horses[i].Get()) horse->SetActive(static_cast<int>(i) == id);
}

// With five entries, finishing level 2 unlocks level 3, while finishing level 4 finds no successor
// and takes the random branch. The selection itself moves only in that branch.
void GamePlayController::UnlockNewLevelInDataBase() {
    SaveData& save = *SaveData::Instance;
    const int32_t n = static_cast<int32_t>(save.LevelDatas.size());
    const int32_t s = save.LastSelectedLevel;
    Log::Debug("Unlock New Level ");
    // A negative index has no successor entry either (s + 1 would be an index below the list).
    if (s + 1 < n && s + 1 >= 0) {
        // Replaying a level whose successor is already open changes nothing, so no save is needed.
        if (save.LevelDatas[s + 1].isUnlocked) return;
        Log::Debug("Unlock New Level ");
        save.LevelDatas[s + 1].isUnlocked = true;
        QWDataBase::SaveProgress();
    } else {
        // Picked from the level templates, not the save's entries; SpawnLevel reads it the next
        // time it runs outside debug mode. This branch does not save by itself.
        save.LastSelectedLevel = Random::Range(0, static_cast<int>(levels.size()));
    }
}

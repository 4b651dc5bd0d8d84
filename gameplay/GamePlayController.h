#pragma once
// The gameplay scene's level controller: starts the level with the rider's health refilled if it
// was spent, creates the selected level from its template, publishes its reward on the hub, keeps
// only the horse that crosses the start line, and unlocks the next level when this one is completed.

#include <cstdint>
#include <vector>

#include "core/Singleton.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "gameplay/LevelDetails.h"

class GamePlayController : public Singleton<GamePlayController> {
public:
    bool isDebug = false;                    // spawn currentLevelToSpawn as set, ignoring the save
    int32_t currentLevelToSpawn = 0;         // index into levels
    std::vector<LevelDetails> levels;        // the game's levels, index = level index
    std::vector<Handle<GameObject>> horses;  // indexed like the riders' horseNum

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void SpawnLevel();
    void KeepThisHorseEnableAndDisableOther(int id);

    GameObject* spawnedLevel() const { return spawned_.Get(); }  // the level made last, if any

    static void Register(ClassBinder<GamePlayController>& c);

private:
    void UnlockNewLevelInDataBase();
    Handle<GameObject> spawned_;
};

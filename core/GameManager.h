#pragma once
// The gameplay event hub: carries the rider's events to the HUD and the level controller, and the
// two values that must outlive a scene change. One per process, created on first use; Engine::Reset
// replaces it with a fresh one.

#include <cstdint>

#include "engine/scene/Event.h"

class GameManager {
public:
    static GameManager& Instance();  // the hub, created on first use

    int32_t currentLevelReward = 0;        // coin reward of the level spawned last
    Event onCoinCollect;                   // the rider picked up a coin
    Event onPlayerGetDamage;               // the rider hit a fail trigger and still had health
    Event onCheckPointCollected;           // the rider passed a checkpoint
    Event onGameOver;                      // the rider hit a fail trigger with no health left
    Event onLevelComplete;                 // the level was finished
    int32_t currentSelectedCharacter = 0;  // horse chosen in the horse selection screen

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

private:
    GameManager() = default;
    static void Reset();  // drops the hub; the next Instance() makes a fresh one
};

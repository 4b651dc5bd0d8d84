#include "core/GameManager.h"

GameManager& GameManager::Instance() {
    static GameManager hub;
    return hub;
}

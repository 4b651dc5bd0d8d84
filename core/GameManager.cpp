/*
 * Keeps the hub in a function-local static pointer; the first Instance call registers Reset once,
 * and references taken before a reset are invalid after it.
 */
#include "core/GameManager.h"

#include <memory>

#include "engine/Engine.h"

namespace {
std::unique_ptr<GameManager>& Hub() {
    static std::unique_ptr<GameManager> hub;
    return hub;
}
}  // namespace

GameManager& GameManager::Instance() {
    [[maybe_unused]] static const bool registered = (Engine::OnReset(&GameManager::Reset), true);
    auto& hub = Hub();
    if (!hub) hub.reset(new GameManager());  // the constructor is private to the hub itself
    return *hub;
}

void GameManager::Reset() {
    Hub().reset();
}

/*
 * Connects four hub events to four sounds for as long as the component is enabled. The same Play
 * methods are registered as operations, so authored events can trigger them without the hub.
 */
#include "gameplay/GameSounds.h"

#include "core/GameManager.h"

namespace {
// Lets a level leave out a sound: a handle without a source is skipped.
void PlayIfSet(const Handle<AudioSource>& h) {
    if (AudioSource* s = h.Get()) s->Play();
}
}  // namespace

void GameSounds::Register(ClassBinder<GameSounds>& c) {
    c.Field("checkpoint", &GameSounds::checkpoint);
    c.Field("hit", &GameSounds::hit);
    c.Field("fail", &GameSounds::fail);
    c.Field("complete", &GameSounds::complete);
    c.Operation("PlayCheckpoint", &GameSounds::PlayCheckpoint);
    c.Operation("PlayHit", &GameSounds::PlayHit);
    c.Operation("PlayFail", &GameSounds::PlayFail);
    c.Operation("PlayComplete", &GameSounds::PlayComplete);
}

// Every Add here needs its matching Remove in OnDisable; a missing one would leave the hub calling
// a disabled component.
void GameSounds::OnEnable() {
    GameManager& hub = GameManager::Instance();
    hub.onCheckPointCollected.Add(this, &GameSounds::PlayCheckpoint);
    hub.onPlayerGetDamage.Add(this, &GameSounds::PlayHit);
    hub.onGameOver.Add(this, &GameSounds::PlayFail);
    hub.onLevelComplete.Add(this, &GameSounds::PlayComplete);
}

// The event and method pairs must be the same as in OnEnable.
void GameSounds::OnDisable() {
    GameManager& hub = GameManager::Instance();
    hub.onCheckPointCollected.Remove(this, &GameSounds::PlayCheckpoint);
    hub.onPlayerGetDamage.Remove(this, &GameSounds::PlayHit);
    hub.onGameOver.Remove(this, &GameSounds::PlayFail);
    hub.onLevelComplete.Remove(this, &GameSounds::PlayComplete);
}

void GameSounds::PlayCheckpoint() {
    PlayIfSet(checkpoint);
}
void GameSounds::PlayHit() {
    PlayIfSet(hit);
}
void GameSounds::PlayFail() {
    PlayIfSet(fail);
}
void GameSounds::PlayComplete() {
    PlayIfSet(complete);
}

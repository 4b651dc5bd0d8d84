/*
 * Plays or stops three sounds through handles filled in by field name. Each method resolves its
 * handle at the moment of the call, so one that yields no source turns the call into a no-op
 * instead of a crash.
 */
#include "gameplay/AudioManager.h"

#include "engine/scene/Registry.h"

void AudioManager::Register(ClassBinder<AudioManager>& c) {
    c.Field("coinCollect", &AudioManager::coinCollect);
    c.Field("bgAudio", &AudioManager::bgAudio);
    c.Field("clickAudio", &AudioManager::clickAudio);
    c.Operation("PlayCoinCollectSfx", &AudioManager::PlayCoinCollectSfx);
    c.Operation("StopBgAudio", &AudioManager::StopBgAudio);
    c.Operation("PlayButtonClickAudio", &AudioManager::PlayButtonClickAudio);
}

void AudioManager::PlayCoinCollectSfx() {
    if (AudioSource* s = coinCollect.Get()) s->Play();
}

void AudioManager::StopBgAudio() {
    if (AudioSource* s = bgAudio.Get()) s->Stop();
}

void AudioManager::PlayButtonClickAudio() {
    if (AudioSource* s = clickAudio.Get()) s->Play();
}

#pragma once
// The game's three shared sounds: coin pick-up, background music and button click.

#include "core/Singleton.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"

class AudioManager : public Singleton<AudioManager> {
public:
    Handle<AudioSource> coinCollect;
    Handle<AudioSource> bgAudio;
    Handle<AudioSource> clickAudio;

    void PlayCoinCollectSfx();
    void StopBgAudio();
    void PlayButtonClickAudio();

    static void Register(ClassBinder<AudioManager>& c);
};

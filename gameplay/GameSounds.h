#pragma once
// The level's event sounds, played from the gameplay hub's events: the checkpoint chime, the hazard
// hit, the fail sting and the level-complete fanfare. The sources are the authors'.

#include "engine/media/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

class GameSounds : public Component {
public:
    Handle<AudioSource> checkpoint, hit, fail, complete;

    void OnEnable() override;
    void OnDisable() override;

    void PlayCheckpoint();
    void PlayHit();
    void PlayFail();
    void PlayComplete();

    static void Register(ClassBinder<GameSounds>& c);
};

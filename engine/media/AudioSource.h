#pragma once
// A sound player on a scene object: one clip, played and stopped by the game. The mixer (Audio)
// knows every source that is playing; headless runs only record what would sound.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class AudioSource : public Component {
public:
    std::string clip;          // sound file under assets/sounds/, by name
    bool loop = false;         // starts again at its end (music)
    bool playOnAwake = false;  // starts playing when the object is first enabled
    float volume = 1;          // this source's share of the global volume, 0..1
    bool spatial = false;      // sounds from its object's position, heard from the main camera
    bool ignorePause = false;  // plays on through the global pause (the sounds of the pause panel)
    bool music = false;        // the music switch mutes it; the sound switch mutes the others

    void Play();                                  // from the start; counted in playCount
    void Stop();                                  // silent until the next Play
    bool isPlaying() const;                       // between Play and Stop (or a one-shot's end)
    int playCount() const { return playCount_; }  // Play calls so far

    void OnEnable() override;   // also has the output load the clip, ahead of its first Play
    void OnDisable() override;  // an inactive source falls silent

    static void Register(ClassBinder<AudioSource>& c);

private:
    friend class Audio;
    int outputId_ = 0;  // the backend's source number, picked at the first Play
    bool playing_ = false;
    bool autoPlayed_ = false;
    int playCount_ = 0;
};

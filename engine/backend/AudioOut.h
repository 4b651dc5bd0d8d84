#pragma once
// Sound output as the backend offers it. The game's audio model calls through this; the desktop
// backend mixes real sound, headless records what was asked. Sources are small integers the caller
// picks (one per playing sound); clips are asset paths under assets/.

#include <string>

class AudioOut {
public:
    virtual ~AudioOut() = default;

    // Starts `clip` on `source`, replacing what that source played. volume 0..1.
    virtual void Play(int source, const std::string& clip, bool loop, float volume) = 0;
    virtual void Stop(int source) = 0;
    virtual void SetSourceVolume(int source, float volume) = 0;  // 0..1
    virtual void SetMasterVolume(float volume) = 0;              // 0..1, every source
    virtual void SetPaused(bool paused) = 0;                     // global pause of every source
    virtual bool IsPlaying(int source) const = 0;  // started, not stopped, and (if not looping) not ended
};

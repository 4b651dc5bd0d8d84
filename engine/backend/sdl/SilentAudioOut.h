#pragma once
// Sound output for a window where no sound device opens (a server, CI): keeps what plays so
// IsPlaying answers as the game expects (looping sounds play on, one-shots end at once), and makes
// no sound.

#include <set>

#include "engine/media/AudioOut.h"

class SilentAudioOut : public AudioOut {
public:
    void Play(int source, const std::string& clip, bool loop, float volume) override;
    void Stop(int source) override;
    void SetSourceVolume(int source, float volume) override;
    void SetMasterVolume(float volume) override;
    void SetPaused(bool paused) override;
    bool IsPlaying(int source) const override;

private:
    std::set<int> looping_;
};

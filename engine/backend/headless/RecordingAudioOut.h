#pragma once
// Headless sound: plays nothing, remembers what each source was asked to play so tests and the
// runner can look.

#include <map>
#include <string>

#include "engine/backend/AudioOut.h"

class RecordingAudioOut : public AudioOut {
public:
    struct Source {
        std::string clip;
        bool loop = false;
        float volume = 1;
        bool playing = false;
    };

    void Play(int source, const std::string& clip, bool loop, float volume) override;
    void Stop(int source) override;
    void SetSourceVolume(int source, float volume) override;
    void SetMasterVolume(float volume) override;
    void SetPaused(bool paused) override;
    bool IsPlaying(int source) const override;

    const std::map<int, Source>& sources() const { return sources_; }
    float masterVolume() const { return masterVolume_; }
    bool paused() const { return paused_; }

private:
    std::map<int, Source> sources_;
    float masterVolume_ = 1;
    bool paused_ = false;
};

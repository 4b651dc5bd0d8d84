/*
 * Tracks only which sources loop, since that alone decides IsPlaying.
 */
#include "engine/backend/sdl/SilentAudioOut.h"

// A one-shot on a looping source ends that loop, so IsPlaying turns false for it.
void SilentAudioOut::Play(int source, const std::string&, bool loop, float) {
    if (loop)
        looping_.insert(source);
    else
        looping_.erase(source);
}

void SilentAudioOut::Stop(int source) {
    looping_.erase(source);
}

void SilentAudioOut::SetSourceVolume(int, float) {}
void SilentAudioOut::SetMasterVolume(float) {}
void SilentAudioOut::SetPaused(bool) {}

bool SilentAudioOut::IsPlaying(int source) const {
    return looping_.count(source) > 0;
}

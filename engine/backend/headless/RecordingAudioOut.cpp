/*
 * Keeps one record per source id, which Play creates and the other calls only look up, so an
 * unknown id is ignored.
 */
#include "engine/backend/headless/RecordingAudioOut.h"

#include <algorithm>

namespace {
// NaN fails v == v and becomes 0, as clamp would let it through; 1.5 becomes 1.
float ClampedVolume(float v) {
    return v == v ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

void RecordingAudioOut::Play(int source, const std::string& clip, bool loop, float volume) {
    sources_[source] = Source{clip, loop, ClampedVolume(volume), true};
}

void RecordingAudioOut::Stop(int source) {
    // The record stays, so its clip and volume can still be read.
    if (auto it = sources_.find(source); it != sources_.end()) it->second.playing = false;
}

void RecordingAudioOut::SetSourceVolume(int source, float volume) {
    if (auto it = sources_.find(source); it != sources_.end()) it->second.volume = ClampedVolume(volume);
}

void RecordingAudioOut::SetMasterVolume(float volume) {
    masterVolume_ = ClampedVolume(volume);
}

void RecordingAudioOut::SetPaused(bool paused) {
    paused_ = paused;
}

// Headless clips have no length: a started source plays until stopped.
bool RecordingAudioOut::IsPlaying(int source) const {
    auto it = sources_.find(source);
    // Pausing has no effect here: a started source still counts as playing.
    return it != sources_.end() && it->second.playing;
}

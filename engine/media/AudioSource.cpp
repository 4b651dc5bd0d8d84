/*
 * Turns the play and stop calls of one scene object into calls on the current output, under a
 * source number taken at the first Play and kept from then on. playing_ holds what the game asked
 * for, while the output is asked whether the sound still runs. Play and Stop also report to Audio,
 * whose list of playing sources depends on it.
 */
#include "engine/media/AudioSource.h"

#include "engine/media/Audio.h"
#include "engine/media/AudioOut.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

void AudioSource::Register(ClassBinder<AudioSource>& c) {
    c.Field("clip", &AudioSource::clip);
    c.Field("loop", &AudioSource::loop);
    c.Field("playOnAwake", &AudioSource::playOnAwake);
    c.Field("volume", &AudioSource::volume);
    c.Field("spatial", &AudioSource::spatial);
    c.Field("ignorePause", &AudioSource::ignorePause);
    c.Field("music", &AudioSource::music);
    c.Operation("Play", &AudioSource::Play);
    c.Operation("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
    ++playCount_;
    if (outputId_ == 0) outputId_ = AudioOut::NewSource();
    playing_ = true;
    AudioOut& out = AudioOut::Current();
    // Told before the sound starts, so a source exempt from the pause is already known as such
    // when it is played during one.
    out.SetIgnoresPause(outputId_, ignorePause);
    out.Play(outputId_, clip, loop, Audio::ShareOf(*this));
    if (spatial) out.PlaceSource(outputId_, transform().worldPosition());
    Audio::Started(*this);
}

void AudioSource::Stop() {
    // A source that was never played returns here, so its number 0 does not reach the output.
    if (!playing_) return;
    playing_ = false;
    AudioOut::Current().Stop(outputId_);
    Audio::Stopped(*this);
}

bool AudioSource::isPlaying() const {
    return playing_ && AudioOut::Current().IsPlaying(outputId_);
}

void AudioSource::OnEnable() {
    if (!clip.empty()) AudioOut::Current().Preload(clip);
    if (playOnAwake && !autoPlayed_) {
        // Nothing here clears this again: an object disabled and enabled once more stays silent
        // until the game calls Play.
        autoPlayed_ = true;
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

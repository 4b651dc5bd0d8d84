#include "engine/media/AudioSource.h"

#include "engine/media/Audio.h"

void AudioSource::Register(ClassBinder<AudioSource>& c) {
    c.Field("clip", &AudioSource::clip);
    c.Field("loop", &AudioSource::loop);
    c.Field("playOnAwake", &AudioSource::playOnAwake);
    c.Field("volume", &AudioSource::volume);
    c.Operation("Play", &AudioSource::Play);
    c.Operation("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
    ++playCount_;
    Audio::Started(*this);
    // Headless there is no clip length: a one-shot sound is over as soon as it is recorded.
    playing_ = loop;
    if (!loop) Audio::Stopped(*this);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    Audio::Stopped(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && !autoPlayed_) {
        autoPlayed_ = true;
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

#include "engine/media/AudioSource.h"

#include "engine/backend/AudioOut.h"
#include "engine/backend/Platform.h"
#include "engine/media/Audio.h"

void AudioSource::Register(ClassBinder<AudioSource>& c) {
    c.Field("clip", &AudioSource::clip);
    c.Field("loop", &AudioSource::loop);
    c.Field("playOnAwake", &AudioSource::playOnAwake);
    c.Field("volume", &AudioSource::volume);
    c.Operation("Play", &AudioSource::Play);
    c.Operation("Stop", &AudioSource::Stop);
}

namespace {
int nextOutputId = 1;
}

void AudioSource::Play() {
    ++playCount_;
    if (outputId_ == 0) outputId_ = nextOutputId++;
    playing_ = true;
    Platform::backend().Audio().Play(outputId_, clip, loop, volume);
    Audio::Started(*this);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    Platform::backend().Audio().Stop(outputId_);
    Audio::Stopped(*this);
}

bool AudioSource::isPlaying() const {
    return playing_ && Platform::HasBackend() && Platform::backend().Audio().IsPlaying(outputId_);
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

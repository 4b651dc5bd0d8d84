#include "engine/media/AudioSource.h"

#include "engine/media/Audio.h"
#include "engine/media/AudioOut.h"
#include "engine/scene/Registry.h"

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
    AudioOut::Current().Play(outputId_, clip, loop, volume);
    Audio::Started(*this);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    AudioOut::Current().Stop(outputId_);
    Audio::Stopped(*this);
}

bool AudioSource::isPlaying() const {
    return playing_ && AudioOut::Current().IsPlaying(outputId_);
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

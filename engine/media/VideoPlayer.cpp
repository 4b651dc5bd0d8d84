#include "engine/media/VideoPlayer.h"

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/media/Audio.h"
#include "engine/media/AudioOut.h"
#include "engine/media/VideoDecoder.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

namespace {
// A file:// address names a local file.
std::string LocalPath(const std::string& url) {
    const std::string scheme = "file://";
    return url.rfind(scheme, 0) == 0 ? url.substr(scheme.size()) : url;
}

constexpr double kSoundAhead = 1.0;   // seconds decoded ahead of what is heard: a slow frame's worth
constexpr double kSoundPiece = 0.05;  // seconds in each buffer queued
constexpr int kSoundChannels = 2;     // a mono track is heard on both sides

}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() {
    CloseSound();
}

void VideoPlayer::Register(ClassBinder<VideoPlayer>& c) {
    c.Field("source", &VideoPlayer::source);
    c.Field("url", &VideoPlayer::url);
    c.Field("targetImage", &VideoPlayer::targetImage);
    c.Field("isLooping", &VideoPlayer::isLooping);
    c.Field("realTime", &VideoPlayer::realTime);
    c.Field("volume", &VideoPlayer::volume);
    c.Operation("Play", &VideoPlayer::Play);
    c.Operation("Stop", &VideoPlayer::Stop);
}

void VideoPlayer::Play() {
    Stop();
    if (source != VideoSource::Url) {
        Log::Warning("VideoPlayer: only files given by url can be played");
        return;
    }
    // Without the plug-in its loader has said so once; every video is then simply not there.
    if (!VideoDecoder::Available()) {
        errorReceived.Raise();
        return;
    }
    auto decoder = std::make_unique<VideoDecoder>();
    std::string error;
    if (!decoder->Open(LocalPath(url), &error)) {
        Fail(error);
        return;
    }
    decoder_ = std::move(decoder);
    playing_ = true;
    OpenSound();
}

void VideoPlayer::Stop() {
    CloseSound();
    decoder_.reset();
    playing_ = false;
    clock_ = 0;
    framesShown_ = 0;
    pendingFrame_ = false;
    ended_ = false;
}

double VideoPlayer::length() const {
    return decoder_ ? decoder_->duration() : 0;
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Update() {
    if (!playing_ || !decoder_) return;
    // Out of focus the video stands still, its sound held with the game's (which the global pause
    // holds then): a video plays through the pause only while someone can watch it.
    const bool away = Audio::outOfFocus();
    if (sound_ && away != soundAway_) {
        soundAway_ = away;
        AudioOut::Current().SetIgnoresPause(soundSource_, !away);
    }
    if (away) return;
    FeedSound();
    if (SoundClocks())
        clock_ = soundStart_ + AudioOut::Current().FedHeard(soundSource_);
    else
        clock_ += realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Decode one frame ahead; show it once the clock reaches its time.
    for (;;) {
        if (!pendingFrame_) {
            if (ended_) break;
            std::string error;
            if (!decoder_->Next(&pendingPts_, &error)) {
                if (!error.empty()) {
                    Fail(error);
                    return;
                }
                ended_ = true;
                break;
            }
            pendingFrame_ = true;
        }
        if (pendingPts_ > clock_) break;
        if (RawImage* image = targetImage.Get()) decoder_->CopyFrame(image->texture);
        ++framesShown_;
        pendingFrame_ = false;
    }
    // The stream has really ended: every frame shown and its length played.
    if (ended_ && clock_ >= decoder_->duration()) Finish();
}

void VideoPlayer::Finish() {
    ended_ = false;
    CloseSound();
    if (isLooping && decoder_ && decoder_->Rewind()) {
        clock_ = 0;
        pendingFrame_ = false;
        OpenSound();
    } else {
        playing_ = false;
    }
    // Last: a handler may stop this player or start another video on it.
    loopPointReached.Raise();
}

void VideoPlayer::Fail(const std::string& error) {
    Log::Error("VideoPlayer: cannot play \"" + url + "\": " + error);
    Stop();
    // Last: a handler may start another video on this player.
    errorReceived.Raise();
}

float VideoPlayer::SoundShare() const {
    return Audio::soundOn() ? std::clamp(volume == volume ? volume : 0.0f, 0.0f, 1.0f) : 0.0f;
}

void VideoPlayer::OpenSound() {
    if (!decoder_ || !decoder_->hasSound()) return;
    AudioOut& out = AudioOut::Current();
    if (soundSource_ == 0) soundSource_ = AudioOut::NewSource();
    const int rate = out.mixRate();
    soundAway_ = Audio::outOfFocus();
    out.SetIgnoresPause(soundSource_, !soundAway_);
    if (!out.OpenFed(soundSource_, kSoundChannels, rate, SoundShare())) return;  // an output without sound
    std::string error;
    if (!decoder_->OpenSound(kSoundChannels, rate, &error)) {
        out.Stop(soundSource_);
        Log::Warning("VideoPlayer: \"" + url + "\" plays without its sound: " + error);
        return;
    }
    sound_ = true;
    soundEnded_ = false;
    soundStarted_ = false;
    soundStart_ = 0;
    soundRate_ = rate;
    soundPiece_.clear();
    soundVolume_ = SoundShare();
}

void VideoPlayer::FeedSound() {
    if (!sound_) return;
    AudioOut& out = AudioOut::Current();
    if (const float share = SoundShare(); share != soundVolume_) {
        soundVolume_ = share;
        out.SetSourceVolume(soundSource_, share);
    }
    const size_t pieceSamples = static_cast<size_t>(kSoundPiece * soundRate_) * kSoundChannels;
    auto pending = [&] { return static_cast<double>(soundPiece_.size() / kSoundChannels) / soundRate_; };
    while (!soundEnded_ && out.FedAhead(soundSource_) + pending() < kSoundAhead) {
        const bool first = !soundStarted_ && soundPiece_.empty();
        double pts = 0;
        std::string error;
        if (!decoder_->NextSound(&soundPiece_, &pts, &error)) {
            // A track that breaks off leaves the picture to play on by its own clock.
            if (!error.empty()) Log::Warning("VideoPlayer: the sound of \"" + url + "\" stops: " + error);
            soundEnded_ = true;
        } else if (first) {
            soundStart_ = pts;
            soundStarted_ = true;
        }
        if (soundPiece_.size() >= pieceSamples || (soundEnded_ && !soundPiece_.empty())) {
            out.Feed(soundSource_, soundPiece_.data(), soundPiece_.size() / kSoundChannels);
            soundPiece_.clear();
        }
    }
}

bool VideoPlayer::SoundClocks() const {
    return sound_ && !(soundEnded_ && AudioOut::Current().FedAhead(soundSource_) <= 0);
}

void VideoPlayer::CloseSound() {
    if (!sound_) return;
    AudioOut::Current().Stop(soundSource_);
    sound_ = false;
    soundPiece_.clear();
}

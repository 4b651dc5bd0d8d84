#include "engine/media/VideoPlayer.h"

#include "engine/io/Log.h"
#include "engine/media/VideoDecoder.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

namespace {
// A file:// address names a local file.
std::string LocalPath(const std::string& url) {
    const std::string scheme = "file://";
    return url.rfind(scheme, 0) == 0 ? url.substr(scheme.size()) : url;
}
}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Register(ClassBinder<VideoPlayer>& c) {
    c.Field("source", &VideoPlayer::source);
    c.Field("url", &VideoPlayer::url);
    c.Field("targetImage", &VideoPlayer::targetImage);
    c.Field("isLooping", &VideoPlayer::isLooping);
    c.Field("realTime", &VideoPlayer::realTime);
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
}

void VideoPlayer::Stop() {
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
    clock_ += realTime ? Time::unscaledDeltaTime : Time::deltaTime;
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
    if (isLooping && decoder_ && decoder_->Rewind()) {
        clock_ = 0;
        pendingFrame_ = false;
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

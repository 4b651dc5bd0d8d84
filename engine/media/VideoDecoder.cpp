/*
 * Drives the plug-in's C function table and turns its return codes and message buffers into bools
 * and strings. Open must succeed first; until then the other methods return false, zero or do
 * nothing. Next then advances the stream and CopyFrame writes out the frame it reached, while
 * OpenSound must precede NextSound. The open video handle and the picture size live in Impl, which
 * each successful Open replaces.
 */
#include "engine/media/VideoDecoder.h"

#include <algorithm>
#include <cmath>

#include "engine/media/Texture.h"
#include "engine/media/VideoPlugin.h"
#include "engine/media/VideoPluginApi.h"

struct VideoDecoder::Impl {
    const GallopVideoApi* api = nullptr;
    void* video = nullptr;
    GallopVideoInfo info{};
    int width = 0;  // of the pictures made
    int height = 0;
    int soundChannels = 0;  // of the samples NextSound gives; 0 until the track is opened

    // Closes the handle only if open() gave one, so an Impl dropped halfway through a failed Open
    // is destroyed correctly.
    ~Impl() {
        if (video) api->close(video);
    }
};

namespace {
constexpr size_t kErrorSize = 512;

// width x height scaled down, shape kept, to at most `cap` pixels.
void FitPixels(int width, int height, int64_t cap, int* outWidth, int* outHeight) {
    *outWidth = width;
    *outHeight = height;
    const int64_t pixels = int64_t{width} * height;
    if (pixels <= cap) return;
    // The root is taken because the scale applies to both sides. With a cap of 921,600, 1600x1200
    // scales by about 0.693 to 1108x831, or 920,748 pixels; rounding down keeps the area within
    // the cap, and max keeps a very thin side from becoming 0.
    const double scale = std::sqrt(static_cast<double>(cap) / static_cast<double>(pixels));
    *outWidth = std::max(1, static_cast<int>(std::floor(width * scale)));
    *outHeight = std::max(1, static_cast<int>(std::floor(height * scale)));
}
}  // namespace

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Available() {
    return VideoPlugin::Available();
}

bool VideoDecoder::Open(const std::string& path, std::string* error) {
    // The previous video is closed first, so a failed Open leaves nothing open.
    impl_.reset();
    auto impl = std::make_unique<Impl>();
    impl->api = VideoPlugin::Api();
    if (!impl->api) {
        if (error) *error = "video playback is unavailable";
        return false;
    }
    char why[kErrorSize] = {};
    impl->video = impl->api->open(path.c_str(), maxPixels, Texture::maxSide, &impl->info, why, sizeof why);
    if (!impl->video) {
        if (error) *error = why;
        return false;
    }
    FitPixels(impl->info.width, impl->info.height, maxTexturePixels, &impl->width, &impl->height);
    // Stored only once complete: a non-null impl_ means a table, an open handle and a known
    // picture size.
    impl_ = std::move(impl);
    return true;
}

double VideoDecoder::duration() const {
    return impl_ ? impl_->info.duration : 0;
}

int VideoDecoder::width() const {
    return impl_ ? impl_->width : 0;
}

int VideoDecoder::height() const {
    return impl_ ? impl_->height : 0;
}

bool VideoDecoder::Next(double* pts, std::string* error) {
    // Cleared up front, so an empty string after a false return means the end of the stream.
    if (error) error->clear();
    if (!impl_) return false;
    char why[kErrorSize] = {};
    // Positive means a frame, zero the end, negative an error described in `why`.
    int rc = impl_->api->next(impl_->video, pts, why, sizeof why);
    if (rc < 0 && error) *error = why;
    return rc > 0;
}

void VideoDecoder::CopyFrame(std::shared_ptr<Texture>& into) {
    if (!impl_) return;
    const int w = impl_->width, h = impl_->height;
    // A size change swaps in a new texture through the caller's pointer; other holders of the old
    // one keep it unchanged.
    if (!into || into->width() != w || into->height() != h) into = std::make_shared<Texture>(w, h);
    impl_->api->copyFrame(impl_->video, into->pixels().data(), w, h);
    into->Changed();
}

bool VideoDecoder::Rewind() {
    return impl_ && impl_->api->rewind(impl_->video) == 1;
}

bool VideoDecoder::hasSound() const {
    return impl_ && impl_->info.soundChannels > 0;
}

bool VideoDecoder::OpenSound(int channels, int rate, std::string* error) {
    if (!impl_) return false;
    char why[kErrorSize] = {};
    if (impl_->api->openSound(impl_->video, channels, rate, why, sizeof why) == 1) {
        // Set only on success; NextSound refuses to run while it is 0 and uses it to size each
        // piece.
        impl_->soundChannels = channels;
        return true;
    }
    if (error) *error = why;
    return false;
}

bool VideoDecoder::NextSound(std::vector<int16_t>* samples, double* pts, std::string* error) {
    if (error) error->clear();
    if (!impl_ || impl_->soundChannels == 0) return false;
    char why[kErrorSize] = {};
    const int16_t* piece = nullptr;
    int frames = 0;
    const int rc = impl_->api->nextSound(impl_->video, &piece, &frames, pts, why, sizeof why);
    if (rc < 0 && error) *error = why;
    if (rc <= 0) return false;
    // `frames` counts samples per channel, so 1024 stereo frames append 2048 values. Earlier
    // contents of the vector stay, letting the caller gather pieces.
    samples->insert(samples->end(), piece, piece + static_cast<size_t>(frames) * impl_->soundChannels);
    return true;
}

// The browser build's video decoder: the page has no FFmpeg, so every video reports itself
// unavailable and the house ad goes on without one, as it does with a file that cannot be read.
#include "engine/media/VideoDecoder.h"

struct VideoDecoder::Impl {};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& path, std::string* error) {
    if (error) *error = "cannot open video " + path + ": video is not available in the browser build";
    return false;
}

double VideoDecoder::duration() const {
    return 0;
}

int VideoDecoder::width() const {
    return 0;
}

int VideoDecoder::height() const {
    return 0;
}

bool VideoDecoder::Next(double*, std::string* error) {
    if (error) error->clear();
    return false;
}

void VideoDecoder::CopyFrame(std::shared_ptr<Texture>&) {}

bool VideoDecoder::Rewind() {
    return false;
}

#pragma once
// Decodes the video stream of a file frame by frame to RGBA pictures, and its sound track (when asked
// for) piece by piece to 16-bit samples. The decoding itself is in the video plug-in
// (engine/media/VideoPlugin.h), loaded when the first video opens.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Texture;

class VideoDecoder {
public:
    // A stream declaring more pixels than this (a full-HD frame, either way up) is refused from its
    // header, before any frame is decoded; so is one with a side over Texture::maxSide.
    static constexpr int64_t maxPixels = int64_t{1920} * 1080;
    // Frames are shown at most this large (1280 x 720 worth of pixels): a larger video is scaled down,
    // its shape kept.
    static constexpr int64_t maxTexturePixels = int64_t{1280} * 720;

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Whether videos can be played at all (the plug-in is there; loads it on the first call).
    static bool Available();

    // Opens the file's first video stream; false and the reason in *error when it cannot.
    bool Open(const std::string& path, std::string* error);
    // The stream's duration in seconds, from the container (or the stream when it tells better).
    double duration() const;
    // The size of the pictures CopyFrame makes: the video's, scaled down to maxTexturePixels.
    int width() const;
    int height() const;

    // Decodes the next frame; its time in *pts (seconds). False at the end of the stream or on a
    // decoding error (then *error says which; an end sets it empty).
    bool Next(double* pts, std::string* error);
    // Converts the last decoded frame into `into` (made anew only when missing or of another size, so
    // one picture carries every frame of a video) and marks it changed.
    void CopyFrame(std::shared_ptr<Texture>& into);
    // Back to the first frame, and the sound track to its start.
    bool Rewind();

    // Whether the file has a sound track (told by its header).
    bool hasSound() const;
    // Decodes the sound track from now on as `channels` (1 or 2) interleaved 16-bit samples at `rate`;
    // false and the reason in *error when there is none or it cannot be decoded.
    bool OpenSound(int channels, int rate, std::string* error);
    // Appends the track's next piece to *samples, its time (seconds) in *pts. False at the end of the
    // track or on a decoding error (then *error says which; an end sets it empty).
    bool NextSound(std::vector<int16_t>* samples, double* pts, std::string* error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

#pragma once
// Decodes the video stream of a file frame by frame to RGBA pictures (FFmpeg behind this header).

#include <memory>
#include <string>

class Texture;

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens the file's first video stream; false and the reason in *error when it cannot.
    bool Open(const std::string& path, std::string* error);
    // The stream's duration in seconds, from the container (or the stream when it tells better).
    double duration() const;
    int width() const;
    int height() const;

    // Decodes the next frame; its time in *pts (seconds). False at the end of the stream or on a
    // decoding error (then *error says which; an end sets it empty).
    bool Next(double* pts, std::string* error);
    // Converts the last decoded frame into `into` (resized to the video's size if needed).
    void CopyFrame(std::shared_ptr<Texture>& into);
    // Back to the first frame.
    bool Rewind();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

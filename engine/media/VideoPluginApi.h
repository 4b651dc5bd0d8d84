#pragma once
// The table of plain functions between the game and its video plug-in (gallop-video.so, the one
// piece that links FFmpeg; loaded when the first video opens). Both sides are built from this header;
// a plug-in whose version differs is not used.

#include <cstddef>
#include <cstdint>

extern "C" {

// What a plug-in may log: FFmpeg's warnings and errors, already formatted as one line.
enum GallopVideoLogLevel { GallopVideoLogWarning = 0, GallopVideoLogError = 1 };
typedef void (*GallopVideoLogFn)(int level, const char* line);

// A stream as its header tells it, before any frame is decoded.
struct GallopVideoInfo {
    int width;
    int height;
    double duration;    // seconds; 0 when the file does not say
    int soundChannels;  // the sound track's channels; 0 when the file has none
    int soundRate;      // its samples a second
};

struct GallopVideoApi {
    int version;  // kGallopVideoApiVersion
    // Where FFmpeg's messages go from now on (warnings and errors only).
    void (*setLog)(GallopVideoLogFn log);
    // Opens the file's first video stream, refusing one whose header declares more than maxPixels
    // (or a side over maxSide) before any frame is decoded; frames are held to the same cap. Null and
    // the reason in error (NUL-terminated, at most errorSize bytes) when it cannot.
    void* (*open)(const char* path, int64_t maxPixels, int maxSide, GallopVideoInfo* info, char* error,
                  size_t errorSize);
    void (*close)(void* video);
    // Decodes the next frame: 1 with its time in *pts (seconds), 0 at the end of the stream, -1 on a
    // decoding error (the reason in error).
    int (*next)(void* video, double* pts, char* error, size_t errorSize);
    // Converts the last decoded frame into width x height RGBA rows (scaled as needed); 1 when done.
    int (*copyFrame)(void* video, uint8_t* rgba, int width, int height);
    // Back to the first frame (and the sound track to its start); 1 when done.
    int (*rewind)(void* video);
    // Decodes the file's sound track from now on, converted to `channels` (1 or 2) interleaved signed
    // 16-bit samples at `rate`. 1 when it will; 0 and the reason in error when the file has none or
    // it cannot be decoded (the picture plays on).
    int (*openSound)(void* video, int channels, int rate, char* error, size_t errorSize);
    // The sound track's next piece: 1 with *samples pointing at *frames interleaved frames (valid until
    // the next call into the plug-in for this video) and the piece's time in *pts (seconds); 0 at the
    // end of the track; -1 on a decoding error (the reason in error).
    int (*nextSound)(void* video, const int16_t** samples, int* frames, double* pts, char* error,
                     size_t errorSize);
};

// The plug-in's one exported symbol.
typedef const GallopVideoApi* (*GallopVideoEntryFn)(void);
}

constexpr int kGallopVideoApiVersion = 2;
constexpr const char* kGallopVideoEntry = "gallop_video_api";
constexpr const char* kGallopVideoPluginFile = "gallop-video.so";

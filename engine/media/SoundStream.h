#pragma once
// A sound file read as 16-bit PCM frames, in pieces or whole: RIFF WAVE holding integer PCM (8, 16,
// 24 or 32 bits, any channel count, made mono or stereo) and Ogg Vorbis (stb_vorbis). Music is read a
// piece at a time while it plays; short effects are read whole once and kept.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SoundStream {
public:
    // Reads the file's header (a Vorbis file is kept compressed in memory). Throws
    // std::runtime_error naming the file and what is wrong with it.
    static std::unique_ptr<SoundStream> Open(const std::string& path);
    // The same from bytes already read; `name` is for messages.
    static std::unique_ptr<SoundStream> FromBytes(std::vector<uint8_t> bytes, const std::string& name);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    int channels() const { return channels_; }  // 1 or 2
    int sampleRate() const { return sampleRate_; }
    size_t frames() const { return frames_; }  // length in frames (samples per channel)
    double seconds() const { return sampleRate_ ? static_cast<double>(frames_) / sampleRate_ : 0; }

    // Writes up to `maxFrames` interleaved frames into `out`; returns how many (0 at the end).
    size_t Read(int16_t* out, size_t maxFrames);
    void Rewind();  // back to the first frame
    // Every frame from the start, interleaved.
    std::vector<int16_t> ReadAll();

private:
    SoundStream() = default;
    void ParseWave(const std::string& name);
    void OpenVorbis(const std::string& name);

    std::vector<uint8_t> bytes_;
    int channels_ = 0;
    int sampleRate_ = 0;
    size_t frames_ = 0;
    size_t position_ = 0;  // next frame
    // WAVE: where the samples start, their width and the file's own channel count.
    size_t dataOffset_ = 0;
    int bytesPerSample_ = 0;
    int fileChannels_ = 0;
    struct stb_vorbis* vorbis_ = nullptr;
};

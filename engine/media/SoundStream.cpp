/*
 * Decodes a WAVE or Ogg Vorbis sound held in memory into interleaved 16-bit frames. FromBytes
 * picks the format by the leading bytes and has ParseWave or OpenVorbis fill in channels, rate and
 * frame count; Read then delivers frames from the current position on, and Rewind goes back to the
 * start. The file's bytes stay in the object, because both kinds of Read draw on them. Whatever
 * cannot be opened throws an error that carries the sound's name.
 */
#include "engine/media/SoundStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/io/File.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace {

uint32_t U32(const uint8_t* p) {
    // Little-endian: 44 AC 00 00 reads as 44100. The top byte is widened to unsigned before its
    // shift, as a value from 0x80 up would otherwise run into an int's sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

[[noreturn]] void Fail(const std::string& name, const std::string& why) {
    throw std::runtime_error("sound " + name + ": " + why);
}

}  // namespace

std::unique_ptr<SoundStream> SoundStream::Open(const std::string& path) {
    if (!File::Exists(path)) Fail(path, "no such file");
    return FromBytes(File::ReadAllBytes(path), path);
}

std::unique_ptr<SoundStream> SoundStream::FromBytes(std::vector<uint8_t> bytes, const std::string& name) {
    std::unique_ptr<SoundStream> s(new SoundStream());
    // Moved into the object before either parser runs, since the Vorbis decoder keeps reading from
    // this buffer after it is opened.
    s->bytes_ = std::move(bytes);
    const auto& b = s->bytes_;
    // The size is tested first so that memcmp stays inside a short file. Bytes 4 to 7 hold the
    // RIFF length and are not compared.
    if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0)
        s->ParseWave(name);
    else if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0)
        s->OpenVorbis(name);
    else
        Fail(name, "neither a WAVE nor an Ogg file");
    return s;
}

SoundStream::~SoundStream() {
    // This also runs when OpenVorbis throws after opening, for instance over the channel count,
    // because FromBytes already holds the object in a unique_ptr.
    if (vorbis_) stb_vorbis_close(vorbis_);
}

void SoundStream::ParseWave(const std::string& name) {
    const uint8_t* b = bytes_.data();
    const size_t size = bytes_.size();
    bool haveFormat = false;
    // Chunks follow the 12-byte file header, each with a four-letter id and a four-byte length.
    // Asking for all 8 bytes keeps body within the file, so size - body below cannot wrap.
    for (size_t at = 12; at + 8 <= size;) {
        uint32_t length = U32(b + at + 4);
        size_t body = at + 8;
        // The stated length may run past the end of the file; only what is really there counts as
        // available.
        size_t available = std::min<size_t>(length, size - body);
        if (std::memcmp(b + at, "fmt ", 4) == 0) {
            if (available < 16) Fail(name, "its format chunk is short");
            uint16_t tag = U16(b + body);
            // The sub-format begins at byte 24 of the chunk, and its first two bytes carry the
            // plain format tag, hence the 26 bytes required.
            if (tag == 0xFFFE && available >= 26) tag = U16(b + body + 24);  // extensible: the sub-format
            if (tag != 1) Fail(name, "holds format " + std::to_string(tag) + ", not integer PCM");
            fileChannels_ = U16(b + body + 2);
            sampleRate_ = static_cast<int>(U32(b + body + 4));
            int bits = U16(b + body + 14);
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
                Fail(name, std::to_string(bits) + "-bit samples");
            bytesPerSample_ = bits / 8;
            if (fileChannels_ < 1 || fileChannels_ > 2)
                Fail(name, std::to_string(fileChannels_) + " channels");
            // A rate too large for an int turns negative in the cast above and is refused here as
            // well.
            if (sampleRate_ < 1000 || sampleRate_ > 192000)
                Fail(name, "a rate of " + std::to_string(sampleRate_) + " Hz");
            haveFormat = true;
        } else if (std::memcmp(b + at, "data", 4) == 0) {
            if (!haveFormat) Fail(name, "its samples come before their format");
            dataOffset_ = body;
            // A writer that never came back to fill in the length (a recording cut short) leaves
            // 0 or ~0 here: the samples then run to the end of the file.
            if (length == 0 || length == 0xFFFFFFFFu) available = size - body;
            // Whole frames only: 1003 bytes of 16-bit stereo, at 4 bytes a frame, give 250 frames,
            // and the last 3 bytes are not read.
            frames_ = available / (static_cast<size_t>(bytesPerSample_) * fileChannels_);
            channels_ = fileChannels_;
            return;
        }
        // Chunks are padded to an even length, and the pad byte is not part of the stated length:
        // a chunk of 5 bytes takes up 6.
        at = body + length + (length & 1);
    }
    Fail(name, haveFormat ? "no samples" : "no format chunk");
}

void SoundStream::OpenVorbis(const std::string& name) {
    int error = 0;
    vorbis_ = stb_vorbis_open_memory(bytes_.data(), static_cast<int>(bytes_.size()), &error, nullptr);
    if (!vorbis_) Fail(name, "not a Vorbis stream stb_vorbis can read (error " + std::to_string(error) + ")");
    stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    if (info.channels < 1 || info.channels > 2) Fail(name, std::to_string(info.channels) + " channels");
    channels_ = info.channels;
    sampleRate_ = static_cast<int>(info.sample_rate);
    frames_ = stb_vorbis_stream_length_in_samples(vorbis_);
}

size_t SoundStream::Read(int16_t* out, size_t maxFrames) {
    if (vorbis_) {
        size_t done = 0;
        while (done < maxFrames) {
            // The decoder takes its room in single samples, all channels counted, but returns
            // frames. The cap of 1 << 20 frames per call keeps the product within an int.
            int n = stb_vorbis_get_samples_short_interleaved(
                vorbis_, channels_, out + done * channels_,
                static_cast<int>(std::min<size_t>(maxFrames - done, 1 << 20) * channels_));
            // Nothing more to decode, so Read returns fewer frames than were asked for, down to 0
            // at the end.
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        position_ += done;
        return done;
    }
    // position_ grows only by what was read, so it never passes frames_ and the subtraction cannot
    // wrap.
    size_t n = std::min(maxFrames, frames_ - position_);
    const uint8_t* p = bytes_.data() + dataOffset_ + position_ * bytesPerSample_ * fileChannels_;
    for (size_t i = 0; i < n * channels_; ++i, p += bytesPerSample_) {
        switch (bytesPerSample_) {
            case 1:
                // 8-bit WAVE samples are unsigned with silence at 128: 128 becomes 0, 0 becomes
                // -32768 and 255 becomes 32512.
                out[i] = static_cast<int16_t>((p[0] - 128) << 8);
                break;
            case 2:
                out[i] = static_cast<int16_t>(U16(p));
                break;
            default:
                // The most significant bytes come last, so reading starts at byte 1 of a 24-bit
                // sample and at byte 2 of a 32-bit one.
                out[i] = static_cast<int16_t>(U16(p + bytesPerSample_ - 2));
                break;  // the top 16 bits
        }
    }
    position_ += n;
    return n;
}

void SoundStream::Rewind() {
    position_ = 0;
    if (vorbis_) stb_vorbis_seek_start(vorbis_);
}

std::vector<int16_t> SoundStream::ReadAll() {
    // Starts over so that the result does not depend on earlier reads; afterwards the position
    // stands at the end, and a further Read needs a Rewind.
    Rewind();
    std::vector<int16_t> all(frames_ * channels_);
    size_t got = Read(all.data(), frames_);
    // The buffer was sized from frames_; it is cut to what was delivered, in case a stream decodes
    // to fewer frames than it announces.
    all.resize(got * channels_);
    return all;
}

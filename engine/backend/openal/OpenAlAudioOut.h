#pragma once
// Sound through OpenAL: OpenAL Soft on the desktop and on Android, the browser's Web Audio under
// emscripten, so it uses only what all three offer (core AL 1.1 and the plain ALC device and
// context calls, no extensions).
//
// Clips are files under assets/sounds/. Short ones (effects) are decoded whole into one buffer the
// first time they are asked for and kept; long ones (music) are streamed: each playing source reads
// its own decoder a piece at a time into a few queued buffers, topped up by Update once a frame.
// Fed sources (a video's sound track) queue a buffer per piece the caller gives, and count what has
// been heard from the buffers played through and the source's offset into the rest.
// World positions are the engine's (left-handed, +Z ahead); OpenAL's are right-handed, so z changes
// sign on the way in. No AL type appears here.

#include <memory>
#include <string>

#include "engine/media/AudioOut.h"

class OpenAlAudioOut : public AudioOut {
public:
    // The default device, or null with the reason in *why when none opens (no sound hardware, a
    // server, CI): the caller then plays silent.
    static std::unique_ptr<OpenAlAudioOut> Open(std::string* why);
    ~OpenAlAudioOut() override;
    OpenAlAudioOut(const OpenAlAudioOut&) = delete;
    OpenAlAudioOut& operator=(const OpenAlAudioOut&) = delete;

    void Play(int source, const std::string& clip, bool loop, float volume) override;
    void Stop(int source) override;
    void SetSourceVolume(int source, float volume) override;
    void SetMasterVolume(float volume) override;
    void SetPaused(bool paused) override;
    bool IsPlaying(int source) const override;
    void Preload(const std::string& clip) override;
    void PlaceSource(int source, Vec3 position) override;
    void PlaceListener(Vec3 position, Vec3 forward, Vec3 up) override;
    void SetIgnoresPause(int source, bool ignores) override;
    void Update() override;
    bool OpenFed(int source, int channels, int rate, float volume) override;
    void Feed(int source, const int16_t* frames, size_t count) override;
    double FedHeard(int source) const override;
    double FedAhead(int source) const override;
    int mixRate() const override;

    std::string deviceName() const;
    double clock() const;        // seconds since the device opened: where a recording of it has got to
    int voices() const;          // sources holding an AL source now
    size_t cachedClips() const;  // clips decoded whole and kept

private:
    struct Impl;
    explicit OpenAlAudioOut(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

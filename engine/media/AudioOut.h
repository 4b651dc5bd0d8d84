#pragma once
// Sound output as the backend offers it. The game's audio model calls through this; the desktop
// backend mixes real sound, headless records what was asked. The frame driver tells the media module
// which output is current whenever the backend changes, so sound never reaches up to the backend. Sources are
// small integers the caller picks (one per playing sound); clips are asset paths under assets/.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/Vector.h"

class AudioOut {
public:
    virtual ~AudioOut() = default;

    // Starts `clip` on `source`, replacing what that source played. volume 0..1.
    virtual void Play(int source, const std::string& clip, bool loop, float volume) = 0;
    virtual void Stop(int source) = 0;
    virtual void SetSourceVolume(int source, float volume) = 0;  // 0..1
    virtual void SetMasterVolume(float volume) = 0;              // 0..1, every source
    virtual void SetPaused(bool paused) = 0;                     // global pause of every source
    virtual bool IsPlaying(int source) const = 0;  // started, not stopped, and (if not looping) not ended

    // What only a real output needs; the recording and silent outputs leave them be.
    // Loads a clip ahead of its first Play, so playing it costs the frame nothing.
    virtual void Preload(const std::string& /*clip*/) {}
    // The source sounds from this world position (a source never placed sounds at the listener).
    virtual void PlaceSource(int /*source*/, Vec3 /*position*/) {}
    // The ears: where they are and which way they look (the main camera).
    virtual void PlaceListener(Vec3 /*position*/, Vec3 /*forward*/, Vec3 /*up*/) {}
    // A source that plays on through the global pause (the pause panel's own button clicks).
    virtual void SetIgnoresPause(int /*source*/, bool /*ignores*/) {}
    // Once a frame on the main thread: refills the music's queued buffers, lets ended sounds go.
    virtual void Update() {}

    // Sound the caller feeds as it decodes it (a video's sound track). OpenFed makes `source` play
    // `channels` (1 or 2) interleaved 16-bit frames at `rate`, in the order Feed queues them; Stop
    // ends it. False where the output plays no fed sound (silent, recording): the caller goes without.
    virtual bool OpenFed(int /*source*/, int /*channels*/, int /*rate*/, float /*volume*/) { return false; }
    virtual void Feed(int /*source*/, const int16_t* /*frames*/, size_t /*count*/) {}
    // Seconds of a fed source heard so far (its clock), and queued but not yet heard.
    virtual double FedHeard(int /*source*/) const { return 0; }
    virtual double FedAhead(int /*source*/) const { return 0; }
    // The rate the output mixes at: fed sound made at this rate is not resampled again.
    virtual int mixRate() const { return 44100; }

    static int NewSource();  // a source number nobody else uses

    static AudioOut& Current();             // the current backend's output; a silent one before any
    static bool HasCurrent();               // a backend's output is set
    static void SetCurrent(AudioOut* out);  // the frame driver, when the backend changes (null: none)
};

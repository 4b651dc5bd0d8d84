#pragma once
// The global side of sound: the overall volume, the global pause (the AudioListener knobs, which
// game code may also set directly), and which sources are playing. Sync hands the knobs to the
// backend's output; the frame loop calls it every frame, the setters at once.

#include <memory>
#include <string>
#include <vector>

class AudioSource;
class ServiceOwner;

class Audio {
public:
    static float volume();               // overall volume, 0..1
    static void SetVolume(float value);  // held in 0..1
    static bool paused();                // every source is held while paused
    static void SetPause(bool value);
    static void Sync();  // passes volume and pause on to the backend when they changed

    // Clips of the sources playing now, in the order they started.
    static std::vector<std::string> PlayingClips();
    // Clips started since the engine's last reset, oldest first (one-shot sounds end at once headless).
    static const std::vector<std::string>& PlayedClips();

    // The state as one JSON object: {"volume", "paused", "playing", "played"}.
    static std::string ToJsonText();

    // The sound state the engine context holds: volume 1, not paused, nothing recorded.
    static std::unique_ptr<ServiceOwner> MakeState();

private:
    friend class AudioSource;
    static void Started(AudioSource& source);
    static void Stopped(AudioSource& source);
};

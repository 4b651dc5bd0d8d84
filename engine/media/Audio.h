#pragma once
// The global side of sound: the overall volume, the global pause (the AudioListener knobs, which
// game code may also set directly), and which sources are playing. Sync hands the knobs to the
// backend's output; the frame loop calls it every frame, the setters at once.
//
// What the output is told to hold is more than the listener's pause: the game's sounds stand still
// whenever the game does (full-screen content holds it, its time scale is 0 behind the pause panel)
// and while the application is out of focus. Sources marked ignorePause play on.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Vector.h"

class AudioSource;
class ServiceOwner;

class Audio {
public:
    static float volume();               // overall volume, 0..1
    static void SetVolume(float value);  // held in 0..1
    static bool paused();                // every source is held while paused
    static void SetPause(bool value);
    static void Sync();
    static bool silenced();    // what Sync tells the output: the listener's pause, or the game standing still
    static bool outOfFocus();  // the application has lost the focus: nothing is heard, not even a video

    // End of the frame's updates: the ears go where the main camera is (engine), the spatial sources
    // to their objects, and the output refills its streams.
    static void PlaceListener(Vec3 position, Vec3 forward, Vec3 up);
    static void Update();

    // The settings' two switches: music (sources marked music) and sound (every other source). A
    // switched-off source plays on, silent, so switching back on is heard at once where it has got to.
    static bool musicOn();
    static bool soundOn();
    static void SetMusicOn(bool on);
    static void SetSoundOn(bool on);
    static float ShareOf(const AudioSource& source);  // its volume, 0 when its switch is off
    // passes volume and pause on to the backend when they changed

    // Clips of the sources playing now, in the order they started.
    static std::vector<std::string> PlayingClips();
    // Clips started since the engine's last reset, oldest first (one-shot sounds end at once headless).
    static const std::vector<std::string>& PlayedClips();

    // The state as one JSON object: {"volume", "paused", "playing", "played"}.
    static std::string ToJsonText();

    // The sound state the engine context holds: volume 1, not paused, both switches on, nothing recorded.
    static std::unique_ptr<ServiceOwner> MakeState();

private:
    friend class AudioSource;
    static void Started(AudioSource& source);
    static void Stopped(AudioSource& source);
    static void Reapply();  // the switches' shares to every playing source
};

#pragma once
// What OpenAL Soft's "wave" backend wrote: it mixes as a sound card would, in real time, into a
// WAVE file instead of a speaker. RecordingConfig writes the configuration that sends a process's
// sound there (ALSOFT_CONF names it); SoundRecording reads the file back and measures it.

#include <string>
#include <vector>

// Writes an OpenAL Soft configuration for 16-bit stereo at 44.1 kHz into the file `wav`, as
// `conf`. Returns conf.
std::string WriteRecordingConfig(const std::string& conf, const std::string& wav);

class SoundRecording {
public:
    explicit SoundRecording(const std::string& wav);  // throws when the file is no WAVE
    double seconds() const;
    // Root-mean-square level of [from, to) seconds, both channels, in dB relative to full scale
    // (-200 for digital silence).
    double LevelDb(double from, double to) const;
    // How much of `clip` (its samples, mono) sounds from near `at` seconds: the highest normalised
    // correlation of the recording with the clip, starting anywhere within [at - early, at + late].
    // 1: the clip alone, louder or softer; near 0: not there.
    double Presence(const std::vector<float>& clip, double at, double early = 0.06, double late = 0.2) const;
    // A steady tone of `hz` over [from, to) seconds: the level (dB, as LevelDb) of the sine that fits
    // the recording best there, and of what is left once it is taken out (everything else heard).
    struct Tone {
        double levelDb = -200, restDb = -200;
    };
    Tone ToneOf(double hz, double from, double to) const;

    // A clip of the game's set as mono samples in -1..1.
    static std::vector<float> Clip(const std::string& name);

private:
    int rate_ = 44100;
    std::vector<float> mono_;
    std::vector<float> left_, right_;
};

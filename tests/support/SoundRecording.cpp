/*
 * Reads a recorded WAVE file into left, right and mono samples scaled to -1..1, then measures
 * stretches of it given in seconds. LevelDb works on both channels, while Presence and ToneOf work
 * on the mono mix. Times become sample indices kept inside the recording, so an empty or outlying
 * stretch gives -200 dB or a presence of 0 and reads nothing out of bounds.
 */
#include "support/SoundRecording.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/media/SoundStream.h"
#include "engine/platform/Assets.h"

std::string WriteRecordingConfig(const std::string& conf, const std::string& wav) {
    std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n"
                           "frequency = 44100\nhrtf = false\n[wave]\nfile = "
                        << wav << "\n";
    return conf;
}

namespace {
std::vector<float> Mono(SoundStream& s) {
    std::vector<int16_t> pcm = s.ReadAll();
    std::vector<float> mono(pcm.size() / s.channels());
    for (size_t i = 0; i < mono.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < s.channels(); ++c) sum += pcm[i * s.channels() + c];
        // The channels are averaged, then divided by 32768, the int16 range, so -32768 becomes -1.
        mono[i] = sum / s.channels() / 32768.0f;
    }
    return mono;
}
}  // namespace

SoundRecording::SoundRecording(const std::string& wav) {
    auto s = SoundStream::Open(wav);
    rate_ = s->sampleRate();
    std::vector<int16_t> pcm = s->ReadAll();
    const int ch = s->channels();
    // Steps one frame at a time; a partial frame at the end is dropped.
    for (size_t i = 0; i + ch <= pcm.size(); i += ch) {
        left_.push_back(pcm[i] / 32768.0f);
        // The last channel serves as the right one: the second sample in stereo, the same sample
        // as the left in mono.
        right_.push_back(pcm[i + ch - 1] / 32768.0f);
        mono_.push_back((left_.back() + right_.back()) / 2);
    }
}

double SoundRecording::seconds() const {
    return static_cast<double>(mono_.size()) / rate_;
}

double SoundRecording::LevelDb(double from, double to) const {
    size_t a = std::min(mono_.size(), static_cast<size_t>(std::max(0.0, from) * rate_));
    size_t b = std::min(mono_.size(), static_cast<size_t>(std::max(0.0, to) * rate_));
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += left_[i] * left_[i] + right_[i] * right_[i];
    // Silence is answered here because the logarithm of 0 has no finite value.
    if (b <= a || sum == 0) return -200;
    // The sum covers two channels, hence the 2: a constant 0.5 in both has a mean square of 0.25,
    // about -6 dB.
    return 10 * std::log10(sum / (2.0 * (b - a)));
}

double SoundRecording::Presence(const std::vector<float>& whole, double at, double early, double late) const {
    // The clip's first 0.15 s tell it apart well enough, and keep the search short; so does trying
    // every other start (the set's brightest partials last over 20 samples a cycle).
    std::vector<float> clip(whole.begin(), whole.begin() + std::min<long>(whole.size(), rate_ * 3 / 20));
    double clipEnergy = 0;
    for (float c : clip) clipEnergy += c * c;
    if (clipEnergy == 0) return 0;
    // With at = 1 and the default margins at 44100 Hz, starts run from about sample 41454 to
    // 52920; a negative start is raised to 0.
    const long first = std::max(0L, static_cast<long>((at - early) * rate_));
    const long last = static_cast<long>((at + late) * rate_);
    double best = 0;
    for (long start = first;
         start <= last && start + static_cast<long>(clip.size()) <= static_cast<long>(mono_.size());
         start += 2) {
        double dot = 0, energy = 0;
        for (size_t i = 0; i < clip.size(); ++i) {
            float r = mono_[start + i];
            dot += r * clip[i];
            energy += r * r;
        }
        // Dividing by both energies cancels volume: at half loudness the dot product and the root
        // of the recording's energy both halve. Since best begins at 0, an inverted match counts
        // as absent.
        if (energy > 0) best = std::max(best, dot / std::sqrt(energy * clipEnergy));
    }
    return best;
}

std::vector<float> SoundRecording::Clip(const std::string& name) {
    auto s = SoundStream::Open(Assets::PathOf("sounds/" + name));
    return Mono(*s);
}

SoundRecording::Tone SoundRecording::ToneOf(double hz, double from, double to) const {
    size_t a = std::min(mono_.size(), static_cast<size_t>(std::max(0.0, from) * rate_));
    size_t b = std::min(mono_.size(), static_cast<size_t>(std::max(0.0, to) * rate_));
    if (b <= a) return {};
    // Least squares of s*sin + c*cos over whole samples: near-orthogonal over many cycles.
    const double w = 2 * M_PI * hz / rate_;
    // Sums for the two normal equations: the products of sine and cosine with themselves and each
    // other, and of the recording with each.
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (size_t i = a; i < b; ++i) {
        const double si = std::sin(w * i), ci = std::cos(w * i);
        ss += si * si, cc += ci * ci, sc += si * ci, ys += mono_[i] * si, yc += mono_[i] * ci;
    }
    const double det = ss * cc - sc * sc;
    // A determinant of 0 means the two waves cannot be told apart, as at 0 Hz where every sine is
    // 0; the fit is then zero and all the sound lands in rest.
    const double s = det ? (ys * cc - yc * sc) / det : 0, c = det ? (yc * ss - ys * sc) / det : 0;
    double tone = 0, rest = 0;
    for (size_t i = a; i < b; ++i) {
        const double fit = s * std::sin(w * i) + c * std::cos(w * i);
        tone += fit * fit;
        rest += (mono_[i] - fit) * (mono_[i] - fit);
    }
    // Mean square in dB, so a full-scale sine comes out at about -3 dB, not 0.
    auto db = [&](double energy) { return energy > 0 ? 10 * std::log10(energy / (b - a)) : -200.0; };
    return {db(tone), db(rest)};
}

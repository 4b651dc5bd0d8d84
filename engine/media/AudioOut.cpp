/*
 * Holds the pointer to the output in use and falls back to a silent object, so callers of Current
 * never have to check for null.
 */
#include "engine/media/AudioOut.h"

namespace {

// Where sound goes before a backend exists: nowhere.
class SilentAudioOut final : public AudioOut {
public:
    void Play(int, const std::string&, bool, float) override {}
    void Stop(int) override {}
    void SetSourceVolume(int, float) override {}
    void SetMasterVolume(float) override {}
    void SetPaused(bool) override {}
    bool IsPlaying(int) const override { return false; }
};

SilentAudioOut silent;
AudioOut* installed = nullptr;
// Counting starts at 1, which leaves 0 free for AudioSource to mean that no number was taken yet.
int nextSource = 1;

}  // namespace

AudioOut& AudioOut::Current() {
    return installed ? *installed : silent;
}

bool AudioOut::HasCurrent() {
    return installed != nullptr;
}

void AudioOut::SetCurrent(AudioOut* out) {
    // Only the pointer is kept, so the output must stay alive for as long as it is current.
    installed = out;
}

int AudioOut::NewSource() {
    return nextSource++;
}

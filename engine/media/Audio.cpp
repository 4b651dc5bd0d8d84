/*
 * Keeps the sound output in step with the listener's volume and pause and with the game's own
 * standstill, and records which sources play. Sync compares the wanted values with those last sent
 * and passes on only differences; the setters, Update and the Output frame phase all run it.
 * AudioSource reports through Started and Stopped, which maintain the list of handles that Update,
 * Reapply and PlayingClips walk. All of this lives in one state object reached through its service
 * slot.
 */
#include "engine/media/Audio.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/ServiceSlot.h"
#include "engine/io/Json.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioOut.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/FramePhases.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/time/GameHold.h"
#include "engine/time/Time.h"

namespace {

struct AudioState {
    float sentVolume = -1;  // what the backend was last told; -1: nothing yet
    // An int rather than a bool, so that -1 differs from both false and true and the first Sync
    // that finds an output sends the pause whatever it is.
    int sentPause = -1;
    std::vector<Handle<AudioSource>> playing;
    std::vector<std::string> played;
    bool music = true, sound = true;  // the settings' switches
    // The listener's knobs are plain variables the game sets; a fresh sound state starts them over.
    AudioState() {
        AudioListener::volume = 1;
        AudioListener::pause = false;
    }
};

AudioState& AudioSlot() {
    return ServiceSlot<AudioState>::Get();
}

constexpr size_t kPlayedCap = 4096;  // a long autoplay run keeps only the recent history
// Volume or pause set straight on the listener reaches the output within the frame.
[[maybe_unused]] const bool kSyncPhase = FramePhases::Add(FramePhases::Stage::Output, &Audio::Sync);
}  // namespace

float Audio::volume() {
    return AudioListener::volume;
}
void Audio::SetVolume(float value) {
    // NaN is the one value unequal to itself; clamp would let it through, so it becomes 0. A value
    // of 1.7 becomes 1.
    AudioListener::volume = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    Sync();
}
bool Audio::paused() {
    return AudioListener::pause;
}
void Audio::SetPause(bool value) {
    AudioListener::pause = value;
    Sync();
}

std::unique_ptr<ServiceOwner> Audio::MakeState() {
    return ServiceSlot<AudioState>::Make();
}

void Audio::Sync() {
    if (!AudioOut::HasCurrent()) return;
    AudioState& s = AudioSlot();
    AudioOut& out = AudioOut::Current();
    // Clamped here too, because game code can write the listener's volume directly and so bypass
    // SetVolume.
    const float v = std::clamp(AudioListener::volume, 0.0f, 1.0f);
    if (v != s.sentVolume) {
        s.sentVolume = v;
        out.SetMasterVolume(v);
    }
    const bool pause = silenced();
    if (static_cast<int>(pause) != s.sentPause) {
        s.sentPause = pause;
        out.SetPaused(pause);
    }
}

bool Audio::silenced() {
    // Any one of the four reasons is enough, so lifting the listener's pause brings no sound back
    // while the game is held or its time scale is 0.
    return AudioListener::pause || GameHold::IsHeld() || Time::timeScale() == 0 || outOfFocus();
}

bool Audio::outOfFocus() {
    // The slot is checked first, so the focus is asked for only where an application state is
    // installed; without one the game counts as in focus.
    return ServiceSlot<Application::State>::Installed() && !Application::isFocused();
}

void Audio::PlaceListener(Vec3 position, Vec3 forward, Vec3 up) {
    if (AudioOut::HasCurrent()) AudioOut::Current().PlaceListener(position, forward, up);
}

void Audio::Update() {
    if (!AudioOut::HasCurrent()) return;
    Sync();  // a pause that began in this frame's updates holds the sounds before they are mixed on
    AudioOut& out = AudioOut::Current();
    // A handle may outlive its source, in which case Get gives null and the entry is passed over.
    for (auto& h : AudioSlot().playing)
        if (AudioSource* s = h.Get(); s && s->spatial && s->playing_)
            out.PlaceSource(s->outputId_, s->transform().worldPosition());
    out.Update();
}

bool Audio::musicOn() {
    return AudioSlot().music;
}
bool Audio::soundOn() {
    return AudioSlot().sound;
}

void Audio::Reapply() {
    if (!AudioOut::HasCurrent()) return;
    // Every listed source is sent its share again, whichever switch moved; a source of the other
    // kind just receives the same number as before.
    for (auto& h : AudioSlot().playing)
        if (AudioSource* s = h.Get()) AudioOut::Current().SetSourceVolume(s->outputId_, ShareOf(*s));
}

void Audio::SetMusicOn(bool on) {
    AudioSlot().music = on;
    Reapply();
}
void Audio::SetSoundOn(bool on) {
    AudioSlot().sound = on;
    Reapply();
}

float Audio::ShareOf(const AudioSource& source) {
    // A music source of volume 0.6 gives 0.6 while the music switch is on and 0 while it is off;
    // the sound switch does not affect it. The source's own volume stays untouched, so switching
    // back on restores it.
    return (source.music ? AudioSlot().music : AudioSlot().sound) ? source.volume : 0.0f;
}

std::vector<std::string> Audio::PlayingClips() {
    std::vector<std::string> clips;
    // isPlaying also asks the output: a one-shot that ran to its end is still in the list, since
    // nothing called Stop on it, and is left out here.
    for (auto& h : AudioSlot().playing)
        if (AudioSource* s = h.Get(); s && s->isPlaying()) clips.push_back(s->clip);
    return clips;
}

const std::vector<std::string>& Audio::PlayedClips() {
    return AudioSlot().played;
}

std::string Audio::ToJsonText() {
    nlohmann::ordered_json j = {{"volume", JsonScalar::ShortestFloat(AudioListener::volume)},
                                {"paused", AudioListener::pause},
                                {"playing", PlayingClips()},
                                {"played", AudioSlot().played}};
    return j.dump();
}

void Audio::Started(AudioSource& source) {
    auto& played = AudioSlot().played;
    auto& playing = AudioSlot().playing;
    // At 4096 entries the oldest 2048 go in one step, so the remaining entries are shifted once in
    // 2048 starts and not at every one.
    if (played.size() >= kPlayedCap) played.erase(played.begin(), played.begin() + kPlayedCap / 2);
    played.push_back(source.clip);
    // The source's earlier entry goes before the new one is added: a restarted source moves to the
    // end and is never listed twice. Handles of vanished sources are swept out on the way.
    std::erase_if(playing, [&](const Handle<AudioSource>& h) { return !h.Get() || h.Get() == &source; });
    playing.push_back(Handle<AudioSource>(&source));
}

void Audio::Stopped(AudioSource& source) {
    std::erase_if(AudioSlot().playing,
                  [&](const Handle<AudioSource>& h) { return !h.Get() || h.Get() == &source; });
}

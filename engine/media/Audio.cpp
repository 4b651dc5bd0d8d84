#include "engine/media/Audio.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioOut.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/time/GameHold.h"
#include "engine/time/Time.h"

namespace {
float sentVolume = -1;  // what the backend was last told; -1: nothing yet
int sentPause = -1;
std::vector<Handle<AudioSource>> playing;
std::vector<std::string> played;
bool music = true, sound = true;     // the settings' switches
constexpr size_t kPlayedCap = 4096;  // a long autoplay run keeps only the recent history
}  // namespace

float Audio::volume() {
    return AudioListener::volume;
}
void Audio::SetVolume(float value) {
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

void Audio::Sync() {
    if (!AudioOut::HasCurrent()) return;
    AudioOut& out = AudioOut::Current();
    const float v = std::clamp(AudioListener::volume, 0.0f, 1.0f);
    if (v != sentVolume) {
        sentVolume = v;
        out.SetMasterVolume(v);
    }
    const bool pause = silenced();
    if (static_cast<int>(pause) != sentPause) {
        sentPause = pause;
        out.SetPaused(pause);
    }
}

bool Audio::silenced() {
    const bool unfocused = ServiceSlot<Application::State>::Installed() && !Application::isFocused();
    return AudioListener::pause || GameHold::IsHeld() || Time::timeScale == 0 || unfocused;
}

void Audio::PlaceListener(Vec3 position, Vec3 forward, Vec3 up) {
    if (AudioOut::HasCurrent()) AudioOut::Current().PlaceListener(position, forward, up);
}

void Audio::Update() {
    if (!AudioOut::HasCurrent()) return;
    Sync();  // a pause that began in this frame's updates holds the sounds before they are mixed on
    AudioOut& out = AudioOut::Current();
    for (auto& h : playing)
        if (AudioSource* s = h.Get(); s && s->spatial && s->playing_)
            out.PlaceSource(s->outputId_, s->transform().worldPosition());
    out.Update();
}

bool Audio::musicOn() {
    return music;
}
bool Audio::soundOn() {
    return sound;
}

void Audio::Reapply() {
    if (!AudioOut::HasCurrent()) return;
    for (auto& h : playing)
        if (AudioSource* s = h.Get()) AudioOut::Current().SetSourceVolume(s->outputId_, ShareOf(*s));
}

void Audio::SetMusicOn(bool on) {
    music = on;
    Reapply();
}
void Audio::SetSoundOn(bool on) {
    sound = on;
    Reapply();
}

float Audio::ShareOf(const AudioSource& source) {
    return (source.music ? music : sound) ? source.volume : 0.0f;
}

std::vector<std::string> Audio::PlayingClips() {
    std::vector<std::string> clips;
    for (auto& h : playing)
        if (AudioSource* s = h.Get(); s && s->isPlaying()) clips.push_back(s->clip);
    return clips;
}

const std::vector<std::string>& Audio::PlayedClips() {
    return played;
}

std::string Audio::ToJsonText() {
    nlohmann::ordered_json j = {{"volume", JsonScalar::ShortestFloat(AudioListener::volume)},
                                {"paused", AudioListener::pause},
                                {"playing", PlayingClips()},
                                {"played", played}};
    return j.dump();
}

void Audio::Clear() {
    AudioListener::volume = 1;
    AudioListener::pause = false;
    sentVolume = -1;
    sentPause = -1;
    music = sound = true;
    playing.clear();
    played.clear();
}

void Audio::Started(AudioSource& source) {
    if (played.size() >= kPlayedCap) played.erase(played.begin(), played.begin() + kPlayedCap / 2);
    played.push_back(source.clip);
    std::erase_if(playing, [&](const Handle<AudioSource>& h) { return !h.Get() || h.Get() == &source; });
    playing.push_back(Handle<AudioSource>(&source));
}

void Audio::Stopped(AudioSource& source) {
    std::erase_if(playing, [&](const Handle<AudioSource>& h) { return !h.Get() || h.Get() == &source; });
}

#include "engine/media/Audio.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/backend/AudioOut.h"
#include "engine/backend/Platform.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/Handle.h"

namespace {
float globalVolume = 1;
bool globalPause = false;
std::vector<Handle<AudioSource>> playing;
std::vector<std::string> played;
constexpr size_t kPlayedCap = 4096;  // a long autoplay run keeps only the recent history
}  // namespace

float Audio::volume() {
    return globalVolume;
}
void Audio::SetVolume(float value) {
    globalVolume = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    Platform::backend().Audio().SetMasterVolume(globalVolume);
}
bool Audio::paused() {
    return globalPause;
}
void Audio::SetPause(bool value) {
    globalPause = value;
    Platform::backend().Audio().SetPaused(value);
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
    nlohmann::ordered_json j = {
        {"volume", std::stod(std::to_string(globalVolume))}, {"paused", globalPause}, {"playing", PlayingClips()}, {"played", played}};
    return j.dump();
}

void Audio::Clear() {
    globalVolume = 1;
    globalPause = false;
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

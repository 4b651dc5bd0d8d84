#pragma once
// The headless platform: no window, no sound, a fixed time step as fast as the CPU allows. Tests,
// benchmarks, the scripted runner and the autopilot run on it.
//
// One exception to "as fast as it can": while an HTTP request is in flight a frame takes at least its
// time step of real time, so the game clock never runs ahead of the network (a 10-second wait for a
// download is 10 seconds the server really had).

#include <chrono>

#include "engine/Backend.h"
#include "engine/backend/headless/RecordingAudioOut.h"

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(float dt = 1.0f / 60);

    void PollEvents() override {}
    float FrameSeconds() override;
    Vec2 ScreenSize() const override { return screenSize_; }
    void Present() override;  // paces the frame while requests are in flight
    AudioOut& Audio() override { return audio_; }

    float dt() const { return dt_; }
    void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
    RecordingAudioOut& recordingAudio() { return audio_; }

private:
    float dt_;
    Vec2 screenSize_{1280, 720};
    RecordingAudioOut audio_;
    std::chrono::steady_clock::time_point frameBegin_;
};

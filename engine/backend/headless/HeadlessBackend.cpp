/*
 * FrameSeconds stamps the frame's start and Present sleeps until one step after it, so
 * FrameSeconds has to come first in each frame.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <cmath>
#include <thread>

#include "engine/net/HttpClient.h"

// A NaN, infinite, zero or negative step falls back to 1/60 s.
HeadlessBackend::HeadlessBackend(float dt) : dt_(std::isfinite(dt) && dt > 0 ? dt : 1.0f / 60) {}

float HeadlessBackend::FrameSeconds() {
    frameBegin_ = std::chrono::steady_clock::now();
    return dt_;
}

void HeadlessBackend::Present() {
    if (HttpClient* http = HttpClient::Existing(); !http || http->Running() == 0) return;
    auto frame =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(dt_));
    std::this_thread::sleep_until(frameBegin_ + frame);
}

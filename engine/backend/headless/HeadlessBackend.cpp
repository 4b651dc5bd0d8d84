#include "engine/backend/headless/HeadlessBackend.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/Engine.h"
#include "engine/net/HttpClient.h"

void HeadlessBackend::StepFrame(float dt) {
    auto begin = std::chrono::steady_clock::now();
    Engine::Step(dt);
    if (HttpClient::Instance().Running() == 0) return;
    auto frame =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(dt));
    std::this_thread::sleep_until(begin + frame);
}

long HeadlessBackend::Run(float dt, double seconds, const std::function<bool()>& stop) {
    // A count beyond a long's range is no limit a run could reach; converting it would be undefined.
    const double count = std::ceil(seconds / dt - 1e-6);
    long limit = seconds < 0 || !(count < 9e18) ? -1 : static_cast<long>(count);
    long frames = 0;
    while ((limit < 0 || frames < limit) && !Engine::QuitRequested() && !(stop && stop())) {
        StepFrame(dt);
        ++frames;
    }
    return frames;
}

#include "engine/backend/headless/HeadlessBackend.h"

#include <cmath>

#include "engine/Engine.h"

long HeadlessBackend::Run(float dt, double seconds, const std::function<bool()>& stop) {
    long limit = seconds < 0 ? -1 : static_cast<long>(std::ceil(seconds / dt - 1e-6));
    long frames = 0;
    while ((limit < 0 || frames < limit) && !Engine::QuitRequested() && !(stop && stop())) {
        Engine::Step(dt);
        ++frames;
    }
    return frames;
}

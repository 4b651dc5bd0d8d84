#include "engine/backend/Platform.h"

#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"

void Platform::SetBackend(std::unique_ptr<Backend> backend) {
    Engine::SetBackend(std::move(backend));
}

Backend& Platform::backend() {
    if (!Engine::HasBackend()) Engine::SetBackend(std::make_unique<HeadlessBackend>());
    return Engine::backend();
}

bool Platform::HasBackend() {
    return Engine::HasBackend();
}

long Platform::Run(double seconds, const std::function<bool()>& stop) {
    backend();
    long frames = 0;
    double elapsed = 0;
    float last = 0;
    // The tolerance keeps float steps that add up to a hair under `seconds` from running one more.
    while ((seconds < 0 || elapsed < seconds - 1e-6 * last) && !Engine::QuitRequested() &&
           !(stop && stop())) {
        last = Engine::RunFrame();
        elapsed += last;
        ++frames;
    }
    return frames;
}

#include "engine/backend/Platform.h"

#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "engine/ui/UILayout.h"

namespace {
struct PlatformState {
    std::unique_ptr<Backend> backend;
};
PlatformState state;
}  // namespace

void Platform::SetBackend(std::unique_ptr<Backend> backend) {
    state.backend = std::move(backend);
}

Backend& Platform::backend() {
    if (!state.backend) state.backend = std::make_unique<HeadlessBackend>();
    return *state.backend;
}

bool Platform::HasBackend() {
    return state.backend != nullptr;
}

float Platform::RunFrame() {
    Backend& b = backend();
    b.PollEvents();
    Input::NewFrame();
    UILayout::HandlePointer(b.ScreenSize());
    float seconds = b.FrameSeconds();
    Engine::Step(seconds);
    UILayout::Resolve(b.ScreenSize());
    b.Present();
    return seconds;
}

long Platform::Run(double seconds, const std::function<bool()>& stop) {
    long frames = 0;
    double elapsed = 0;
    float last = 0;
    // The tolerance keeps float steps that add up to a hair under `seconds` from running one more.
    while ((seconds < 0 || elapsed < seconds - 1e-6 * last) && !Engine::QuitRequested() &&
           !(stop && stop())) {
        last = RunFrame();
        elapsed += last;
        ++frames;
    }
    return frames;
}

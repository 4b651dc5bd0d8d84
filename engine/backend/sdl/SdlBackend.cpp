#include "engine/backend/sdl/SdlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "engine/Engine.h"
#include "engine/backend/sdl/FrameRenderer.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/SilentAudioOut.h"
#include "engine/io/File.h"
#include "engine/media/Texture.h"
#include "engine/platform/Application.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float maxFrameSeconds = 0.1f;

}  // namespace

struct SdlBackend::Impl {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlInput> input;
    std::unique_ptr<FrameRenderer> renderer;
    SilentAudioOut audio;
    Clock::time_point lastFrame{};
    bool started = false;
    float fixedStep = 0;
};

bool SdlBackend::DisplayNamed() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

SdlBackend::SdlBackend(const Options& options) : impl_(std::make_unique<Impl>()) {
    try {
        SdlWindow::Options w;
        w.width = options.width;
        w.height = options.height;
        w.vsync = options.vsync;
        impl_->window = std::make_unique<SdlWindow>(w);
    } catch (const std::exception& e) {
        throw NoDisplay(e.what());
    }
    impl_->fixedStep = options.fixedStep;
    impl_->input = std::make_unique<SdlInput>();
    impl_->renderer = std::make_unique<FrameRenderer>();
}

SdlBackend::~SdlBackend() {
    impl_->renderer.reset();  // GL objects go while the context lives
    impl_->input.reset();
    impl_->window.reset();
}

void SdlBackend::PollEvents() {
    SdlWindow& w = *impl_->window;
    float ppp = w.pixelsPerPoint();
    int width = w.drawableWidth(), height = w.drawableHeight();
    w.PollEvents([&](const SDL_Event& e) {
        if (e.type == SDL_QUIT) {
            if (!Engine::QuitRequested()) Engine::Quit();  // quit hooks run, the game saves
            return;
        }
        if (e.type == SDL_WINDOWEVENT) {
            bool gained = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            bool lost = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
            if ((gained || lost) && gained != Application::isFocused()) Engine::SetFocus(gained);
            return;
        }
        impl_->input->Handle(e, ppp, width, height);
    });
    impl_->input->Feed();
}

float SdlBackend::FrameSeconds() {
    if (impl_->fixedStep > 0) return impl_->fixedStep;
    auto now = Clock::now();
    if (!impl_->started) {
        impl_->started = true;
        impl_->lastFrame = now;
        return 1.0f / 60.0f;
    }
    float seconds = std::chrono::duration<float>(now - impl_->lastFrame).count();
    impl_->lastFrame = now;
    return std::clamp(seconds, 0.0f, maxFrameSeconds);
}

Vec2 SdlBackend::ScreenSize() const {
    return {static_cast<float>(impl_->window->drawableWidth()),
            static_cast<float>(impl_->window->drawableHeight())};
}

void SdlBackend::Present() {
    impl_->renderer->Draw(impl_->window->drawableWidth(), impl_->window->drawableHeight());
    impl_->window->Swap();
}

AudioOut& SdlBackend::Audio() {
    return impl_->audio;
}

void SdlBackend::SaveScreenshot(const std::string& path) {
    int w = impl_->window->drawableWidth(), h = impl_->window->drawableHeight();
    impl_->renderer->Draw(w, h);
    Texture shot(w, h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's first row is the bottom one; PNG's the top.
    auto stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&shot.pixels()[static_cast<size_t>(y) * stride],
                    &rows[static_cast<size_t>(h - 1 - y) * stride], stride);
    for (size_t i = 3; i < shot.pixels().size(); i += 4) shot.pixels()[i] = 255;  // the screen is opaque
    std::vector<uint8_t> png = shot.EncodePNG();
    if (png.empty()) throw std::runtime_error("screenshot " + path + ": the PNG encoder failed");
    File::WriteAllBytes(path, png);
    impl_->window->Swap();  // what was drawn for the picture is what the window shows
}

SdlBackend::FrameStats SdlBackend::lastFrame() const {
    return {impl_->renderer->worldDrawCalls(), impl_->renderer->uiDrawCalls(),
            impl_->renderer->batchesUploaded()};
}

int SdlBackend::drawCalls() const {
    return impl_->renderer->worldDrawCalls() + impl_->renderer->uiDrawCalls();
}

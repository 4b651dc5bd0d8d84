#include "engine/backend/sdl/SdlWindow.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/backend/sdl/GlDriverWarmUp.h"
#include "engine/io/Log.h"

namespace {

// The window's size: as asked when the display's usable area holds it; otherwise that whole area (a
// small screen, or an upright phone-shaped one, is played filling it), said in the log.
SDL_Rect FitToDisplay(int width, int height) {
    SDL_Rect area{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 && SDL_GetDisplayBounds(0, &area) != 0) area = {};
    if (area.w <= 0 || area.h <= 0 || (width <= area.w && height <= area.h)) return {0, 0, width, height};
    Log::Info("The display's usable area is " + std::to_string(area.w) + " x " + std::to_string(area.h) +
              ", smaller than the " + std::to_string(width) + " x " + std::to_string(height) +
              " window: the window is fitted to it");
    return {0, 0, area.w, area.h};
}

}  // namespace

SdlWindow::SdlWindow(const Options& options) : warmUp_(std::make_unique<GlDriverWarmUp>()) {
    // A desktop window only: without this SDL falls through to drivers that draw nowhere visible
    // (or to the console) when the named display cannot be reached. SDL_VIDEODRIVER still overrides.
    if (!std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL cannot reach it (") + SDL_GetError() + ")");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const SDL_Rect size = FitToDisplay(options.width, options.height);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                               size.h, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open a window: " + reason);
    }
    context_ = SDL_GL_CreateContext(window_);
    warmUp_->Release();
    if (!context_ || epoxy_gl_version() < 33) {
        std::string reason = context_
                                 ? "the driver offers OpenGL " + std::to_string(epoxy_gl_version() / 10) +
                                       "." + std::to_string(epoxy_gl_version() % 10)
                                 : SDL_GetError();
        if (context_) SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("OpenGL 3.3 core is not available: " + reason);
    }
    SetVsync(options.vsync);
}

SdlWindow::~SdlWindow() {
    warmUp_.reset();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();  // the window is SDL's only user here; this also lets go of its D-Bus connection
}

bool SdlWindow::StartControllers() {
    if (!controllers_) controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return controllers_;
}

void SdlWindow::SetVsync(bool on) {
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void SdlWindow::ToggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::PollEvents(const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
        handler(e);
    }
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

int SdlWindow::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

float SdlWindow::pixelsPerPoint() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(w) : 1.0f;
}

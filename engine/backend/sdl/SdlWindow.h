#pragma once
// The desktop window with its OpenGL 3.3 core context: created resizable and high-DPI aware, F11
// switches fullscreen, the drawable size (pixels) is told apart from the window size (points).

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

class GlDriverWarmUp;

class SdlWindow {
public:
    struct Options {
        std::string title = "Gallop";
        int width = 1280, height = 720;  // points
        bool vsync = true;
    };

    // Opens the window; throws std::runtime_error saying what is missing (a display, GL 3.3).
    explicit SdlWindow(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Pumps the window's events: handles F11 and resizes itself, hands every event to `handler`.
    void PollEvents(const std::function<void(const SDL_Event&)>& handler);
    void Swap();
    void SetVsync(bool on);
    void ToggleFullscreen();
    // Starts SDL's game controller support (it walks the system's input devices, which the first
    // frame need not wait for); false when it cannot. Controllers plugged in show up as events.
    bool StartControllers();

    int drawableWidth() const;  // pixels of the GL framebuffer
    int drawableHeight() const;
    float pixelsPerPoint() const;  // drawable over window size: 2 on a high-DPI screen

    SDL_Window* handle() const { return window_; }

private:
    std::unique_ptr<GlDriverWarmUp> warmUp_;  // until the context is made
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool controllers_ = false;  // SDL's game controller support started
};

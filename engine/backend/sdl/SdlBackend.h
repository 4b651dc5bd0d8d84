#pragma once
// The desktop platform: an SDL2 window with an OpenGL 3.3 core context, the renderer that draws the
// scenes and the UI into it, and the keyboard, game controllers, mouse and touch fed to the input
// layer. Closing the window quits as the runner's `quit` does. No SDL or GL type appears here, so
// the application's start-up can make one without seeing either.
//
// The desktop's platform pieces live here too: the simulated network's ads show their test
// creatives, the full-screen ones with a close button (AdOverlay), web and store addresses open in the
// browser (BrowserAddress), and a share puts its text on the clipboard with a short note (ShareNote).

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Backend.h"

// No window could be opened: no display, or no OpenGL 3.3 there.
class NoDisplay : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SdlBackend : public Backend {
public:
    struct Options {
        int width = 1280, height = 720;  // window size in points
        bool vsync = true;               // off for frame-time measurements
        float fixedStep = 0;             // > 0: every frame counts this many seconds (scripted runs)
        bool keepLastFrame = false;      // a copy of each presented frame for SaveLastFrame
    };

    // Opens the window; throws NoDisplay saying why when it cannot.
    explicit SdlBackend(const Options& options);
    ~SdlBackend() override;

    // True when the environment names a display ($DISPLAY or $WAYLAND_DISPLAY).
    static bool DisplayNamed();

    void PollEvents() override;
    float FrameSeconds() override;     // measured, at most 0.1 s (a stall does not leap the game ahead)
    Vec2 ScreenSize() const override;  // drawable pixels (twice the points on a high-DPI screen)
    void Present() override;
    AudioOut& Audio() override;

    // Writes the frame on screen as a PNG file (drawn again from the current state, which is what the
    // last presented frame showed). Throws std::runtime_error naming the file when it cannot.
    void SaveScreenshot(const std::string& path);
    // Writes the copy of the last presented frame (keepLastFrame) as a PNG file without a call to
    // the display or GL, so it works after the display went away; false when there is no copy.
    bool SaveLastFrame(const std::string& path) const;

    // Pointer input as the window would get it from the mouse (drawable pixels), handled with the
    // next frame's events: scripted clicks that go where a player's would, overlays included.
    enum class PointerAction { Move, Down, Up };
    void PushPointer(float x, float y, PointerAction action);
    // What the system clipboard holds ("" when empty or unreadable).
    std::string ClipboardText() const;

    struct FrameStats {
        int worldDrawCalls = 0;  // the sky included
        int uiDrawCalls = 0;
        int batchesUploaded = 0;  // world batches whose vertices went to the GPU
        int worldTriangles = 0;   // the camera's (the shadow map's not counted)
    };
    FrameStats lastFrame() const;  // of the last presented frame
    struct PictureStats {
        int made = 0;     // GPU textures made for run-time pictures (downloaded pictures, video frames)
        int updated = 0;  // uploads of pictures rewritten in place (each new video frame)
    };
    PictureStats pictures() const;  // since the window opened
    int drawCalls() const;          // of the last frame: world and UI

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

#pragma once
// The browser platform: the page's canvas with a WebGL 2 context, the page's keyboard, mouse and
// touch fed to the input layer, and the frame driven by the browser's animation frames. The canvas
// fills its box at the device pixel ratio and follows resizes and rotations; a hidden page loses
// focus (the game pauses as on a phone sent to the background) and saves its files.
//
// Web addresses open in a new tab (window.open); a share goes to the Web Share API where the browser
// has one, else to the clipboard. The scenes and the UI are drawn by the shared GL renderer
// (engine/backend/gl) on the WebGL 2 context; the sound is the OpenAL output over Web Audio, which
// the browser lets play from the player's first touch, click or key.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"

class WebBackend : public Backend {
public:
    // Takes the canvas named by the CSS selector ("#canvas"); throws when no WebGL 2 context comes.
    explicit WebBackend(std::string canvas = "#canvas");
    ~WebBackend() override;

    void PollEvents() override;
    float FrameSeconds() override;     // measured, at most 0.1 s
    Vec2 ScreenSize() const override;  // canvas backing pixels
    void Present() override;
    AudioOut& Audio() override;

    // Called with the page hidden (true) or shown again; the page's storage is saved on hiding.
    void SetOnHidden(std::function<void(bool hidden)> onHidden);

    // Hands the frames to the browser: from now on each animation frame runs one game frame.
    static void StartFrames();
    // What the latest frames took to run (ms, oldest first; up to an hour's worth is kept).
    static const std::vector<double>& FrameMilliseconds();

    static int DrawCalls();  // of the latest frame, the world's and the UI's
    // A named point in the page's performance timeline (performance.mark), for the load's figures.
    static void Mark(const char* name);

    struct Impl;  // the page's side: canvas, context, input (its event callbacks reach it)

private:
    std::unique_ptr<Impl> impl_;
};

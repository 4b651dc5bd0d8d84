#pragma once
// What the frame loop needs of a platform: devices, clock, screen, picture and sound. The headless
// backend answers with a fixed time step and draws nothing; the desktop backend (SDL2 + OpenGL)
// with a window. Platform holds the current one and drives the frame through it.

#include "engine/scene/Vector.h"

class AudioOut;

class Backend {
public:
    virtual ~Backend() = default;

    // Turns pending device events into Input feeds. A window close calls Engine::Quit (the
    // application quits as the runner's `quit` does).
    virtual void PollEvents() = 0;
    // Real seconds the coming frame counts: headless a fixed step (and paced to real time while HTTP
    // requests are in flight), a window the measured frame time, clamped.
    virtual float FrameSeconds() = 0;
    // Size of the drawing surface in pixels (x right, y down, origin top-left).
    virtual Vec2 ScreenSize() const = 0;
    // Draws the frame from the render registry and the UI draw list (headless: nothing). Called
    // after the frame's UI layout.
    virtual void Present() = 0;
    virtual AudioOut& Audio() = 0;
};

#pragma once
// The process-wide current backend and the frame driver built on it. One frame:
//
//   PollEvents -> Input::NewFrame -> UI pointer (on-screen controls, button press, slider drag)
//   -> Engine::Step(FrameSeconds) -> UI layout at ScreenSize -> Present
//
// With no backend set, a headless backend with the default step (1/60 s) is made on first use.

#include <functional>
#include <memory>

#include "engine/Backend.h"

class Platform {
public:
    static void SetBackend(std::unique_ptr<Backend> backend);  // replaces (and destroys) the old one
    static Backend& backend();
    static bool HasBackend();

    // Runs one frame; returns the real seconds it counted.
    static float RunFrame();
    // Runs frames until `seconds` of frame time have passed (negative: no limit), the application
    // quits, or `stop` answers true. Returns the frames run.
    static long Run(double seconds, const std::function<bool()>& stop = nullptr);
};

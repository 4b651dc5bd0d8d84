#pragma once
// The desktop-style driver of the frame loop: a `while` that calls Engine::RunFrame once per frame
// on the current backend. With no backend set, a headless backend with the default step (1/60 s) is
// made on first use.

#include <functional>
#include <memory>

#include "engine/Backend.h"

class Platform {
public:
    static void SetBackend(std::unique_ptr<Backend> backend);  // replaces (and destroys) the old one
    static Backend& backend();
    static bool HasBackend();

    // Runs frames until `seconds` of frame time have passed (negative: no limit), the application
    // quits, or `stop` answers true. Returns the frames run.
    static long Run(double seconds, const std::function<bool()>& stop = nullptr);
};

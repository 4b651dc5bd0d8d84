#pragma once
// The headless platform: no window, no sound, a fixed time step as fast as the CPU allows. Tests,
// benchmarks, the scripted runner and the autopilot run on it.

#include <functional>

class HeadlessBackend {
public:
    // Runs frames of `dt` until `seconds` have passed (negative: no limit), the application quits, or
    // `stop` answers true. Returns the frames run.
    static long Run(float dt, double seconds, const std::function<bool()>& stop = nullptr);
};

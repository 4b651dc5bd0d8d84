#pragma once
// The headless platform: no window, no sound, a fixed time step as fast as the CPU allows. Tests,
// benchmarks, the scripted runner and the autopilot run on it.
//
// One exception to "as fast as it can": while an HTTP request is in flight a frame takes at least its
// time step of real time, so the game clock never runs ahead of the network (a 10-second wait for a
// download is 10 seconds the server really had).

#include <functional>

class HeadlessBackend {
public:
    // Runs one frame of `dt`, paced to real time while requests are in flight.
    static void StepFrame(float dt);

    // Runs frames of `dt` until `seconds` have passed (negative: no limit), the application quits, or
    // `stop` answers true. Returns the frames run.
    static long Run(float dt, double seconds, const std::function<bool()>& stop = nullptr);
};

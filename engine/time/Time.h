#pragma once
// Frame time. Game time advances by the scaled frame time and stands still at time scale 0 and while
// the game is held (GameHold.h); real time does not follow the time scale. The clocks are a service
// of the engine context; the game reads them every frame, so the readers are inline.

#include <cstdint>

#include "engine/base/ServiceSlot.h"

class Time {
public:
    // The clocks as the engine context holds them: frame 0, time scale 1.
    struct Clocks {
        float deltaTime = 0;          // this frame's game time (unscaled x timeScale; 0 if held)
        float unscaledDeltaTime = 0;  // this frame's real time
        float timeScale = 1;          // global time scale; 0 pauses game time
        double time = 0;              // game time since start
        double unscaledTime = 0;      // real time since start
        uint64_t frameCount = 0;      // frames run so far
    };

    static float deltaTime() { return C().deltaTime; }
    static float unscaledDeltaTime() { return C().unscaledDeltaTime; }
    static float timeScale() { return C().timeScale; }
    static void SetTimeScale(float scale) { C().timeScale = scale; }
    static double time() { return C().time; }
    static double unscaledTime() { return C().unscaledTime; }
    static uint64_t frameCount() { return C().frameCount; }

    // Frame loop: advances both clocks; a held frame advances real time only, at any time scale.
    static void BeginFrame(float realSeconds, bool gameHeld = false);

private:
    static Clocks& C() { return ServiceSlot<Clocks>::Get(); }
};

#pragma once
// Frame time. Game time advances by the scaled frame time and stands still at time scale 0 and while
// the game is held (GameHold.h); real time does not follow the time scale.

#include <cstdint>

class Time {
public:
    static inline float deltaTime = 0;          // this frame's game time (unscaled x timeScale; 0 if held)
    static inline float unscaledDeltaTime = 0;  // this frame's real time
    static inline float timeScale = 1;          // global time scale; 0 pauses game time
    static inline double time = 0;              // game time since start
    static inline double unscaledTime = 0;      // real time since start
    static inline uint64_t frameCount = 0;      // frames run so far

    // Frame loop: advances both clocks; a held frame advances real time only, at any time scale.
    static void BeginFrame(float realSeconds, bool gameHeld = false);
    static void Reset();  // back to frame 0, time scale 1 (tests)
};

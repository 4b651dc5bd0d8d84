/*
 * Moves both clocks on by one frame: 0.02 real seconds at scale 0.5 add 0.01 to game time.
 */
#include "engine/time/Time.h"

void Time::BeginFrame(float realSeconds, bool gameHeld) {
    Clocks& c = C();
    ++c.frameCount;
    c.unscaledDeltaTime = realSeconds;
    c.deltaTime = gameHeld ? 0 : realSeconds * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += realSeconds;
}

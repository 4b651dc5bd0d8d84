#include "engine/time/Time.h"

void Time::BeginFrame(float realSeconds, bool gameHeld) {
    ++frameCount;
    unscaledDeltaTime = realSeconds;
    deltaTime = gameHeld ? 0 : realSeconds * timeScale;
    time += deltaTime;
    unscaledTime += realSeconds;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    time = unscaledTime = 0;
    frameCount = 0;
}

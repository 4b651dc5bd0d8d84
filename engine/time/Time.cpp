#include "engine/time/Time.h"

void Time::BeginFrame(float realSeconds) {
    ++frameCount;
    unscaledDeltaTime = realSeconds;
    deltaTime = realSeconds * timeScale;
    time += deltaTime;
    unscaledTime += realSeconds;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    time = unscaledTime = 0;
    frameCount = 0;
}

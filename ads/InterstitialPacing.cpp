#include "ads/InterstitialPacing.h"

#include "engine/time/Time.h"

void InterstitialPacing::Shown() {
    lastShown = Time::unscaledTime;
}

std::optional<double> InterstitialPacing::SecondsSinceLast() {
    if (!lastShown || Time::unscaledTime < *lastShown) return std::nullopt;  // none yet, or a new clock
    return Time::unscaledTime - *lastShown;
}

void InterstitialPacing::Reset() {
    lastShown.reset();
}

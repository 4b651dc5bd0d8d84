#include "ads/InterstitialPacing.h"

#include "engine/Engine.h"
#include "engine/time/Time.h"

namespace {
// A fresh start forgets the last interstitial, as the game's other singletons forget their state.
[[maybe_unused]] const bool forgetsPacingOnReset = (Engine::OnReset(&InterstitialPacing::Reset), true);
}  // namespace

void InterstitialPacing::Shown() {
    lastShown = Time::unscaledTime();
}

std::optional<double> InterstitialPacing::SecondsSinceLast() {
    if (!lastShown || Time::unscaledTime() < *lastShown) return std::nullopt;  // none yet, or a new clock
    return Time::unscaledTime() - *lastShown;
}

void InterstitialPacing::Reset() {
    lastShown.reset();
}

#pragma once
// When the last interstitial came on screen, network or house, so the placement policy can keep the
// document's minimum interval between two of them. Real time: a paused game still counts.

#include <optional>

class InterstitialPacing {
public:
    // An interstitial is on screen now (the network one opened, or the house one was put up).
    static void Shown();
    // Real seconds since the last one was shown; nullopt before the first of the run.
    static std::optional<double> SecondsSinceLast();
    static void Reset();  // tests

private:
    static inline std::optional<double> lastShown;
};

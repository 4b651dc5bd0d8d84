#pragma once
// The simulated network's full-screen ad as the page shows it: a dim layer of the page's own over
// the canvas with "Advertisement", the format, the placement and a close button (a rewarded ad
// counts down rewardSeconds first; closed earlier it gives no reward). It is the page's, not the
// canvas's, so it needs no renderer and takes the touches while it is up. It only follows the
// network (SimulatedNetwork) and ends the show through it, as the desktop's overlay does.

#include <string>

#include "packages/mediation/AdInfo.h"

class WebAdOverlay {
public:
    static constexpr double rewardSeconds = 5;

    // Start of a frame: follows the network at real time `now` (seconds). Returns whether an ad is up.
    bool Update(double now);
    bool up() const { return up_; }
    // The close button, or Esc: rewards a rewarded ad watched to the end, otherwise closes early.
    void Close();

private:
    bool up_ = false;
    AdFormat format_ = AdFormat::Interstitial;
    int shows_ = -1;
    double shownAt_ = 0, now_ = 0;
    int secondsShown_ = -1;  // the countdown last written on the layer
};

#pragma once
// Full-screen content holds the game. While an ad covers the whole screen (the network's
// interstitial, rewarded or app-open ad, the house interstitial or video) the game stands still, as
// a phone stops the game behind such a screen: the frame loop gives the frame no game time, whatever
// the time scale. Nothing that holds ever writes the time scale, so when the last holder lets go the
// game runs on at the scale the game itself last set. Real time runs on, so the content's own timers
// (a close button's countdown, a video) and the platform go on.
//
// A holder is any address that identifies it (the ad's slot, the view); holding twice is holding
// once, and letting go of what is not held does nothing.

#include <memory>

class ServiceOwner;

class GameHold {
public:
    static void Hold(const void* holder);
    static void Release(const void* holder);
    static bool IsHeld();  // some holder holds the game

    // The holders as the engine context holds them: nobody holds.
    static std::unique_ptr<ServiceOwner> MakeState();
};

#pragma once
// The embedded default behind MediationSdk: an ad network that lives in the process, the way a
// real SDK's test mode does. Loads complete a few frames after they are asked for, filled or not by
// a switch per format (filled by default); a failed load with the retry flag set is tried again
// after a delay of real time. Every event is queued and raised at the start of a later frame, so
// no handler ever runs inside the call that caused it. A full-screen ad stays up until the runner
// (or a test) closes it, rewards it or makes it fail to open; while it is up it holds the game
// (engine/time/GameHold.h) if auto-pause is set. It never writes the game's time scale.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "packages/mediation/AdInfo.h"

class BannerView;
class ServiceOwner;
class FullScreenAd;

class SimulatedNetwork {
public:
    // What `print ads` reports for one format.
    struct FormatState {
        bool loaded = false;    // full-screen: ready to show; banner: some live view is loaded
        bool showing = false;   // full-screen: up on screen; banner: some live view is visible
        int shows = 0;          // full-screen ads put up / banner loads shown, so far
        std::string placement;  // interstitial: the placement text of the last show
    };

    static void SetFill(AdFormat format, bool filled);  // loads of this format succeed or not
    static bool Fill(AdFormat format);
    static FormatState State(AdFormat format);  // all false while the network is not registered
    static bool IsShowing();  // a full-screen ad is up (false while the network is not registered)

    // The full-screen ad on screen closes / is watched to the end and closes / fails to open.
    // Each returns false (and does nothing) when no full-screen ad is up.
    static bool CloseShowing();
    static bool RewardShowing();
    static bool FailShowing();

    static void SetLoadLatencyFrames(int frames);     // frames from a load request to its result (3)
    static void SetRetryDelaySeconds(float seconds);  // real time before a failed load is retried (2 s)

    static bool ParseFormat(const std::string& name, AdFormat* out);  // "interstitial", "banner", ...
    static const char* FormatName(AdFormat format);

    // Adds the network's state to the engine context and its pump to the frame (RegisterMediation).
    static bool Register();
    // The network's state as the engine context holds it: every format filled, nothing loaded.
    static std::unique_ptr<ServiceOwner> MakeState();

private:
    friend class FullScreenAd;
    friend class InterstitialAd;
    friend class RewardedAd;
    friend class AppOpenAd;
    friend class BannerView;
    friend class MediationSdk;

    static void Load(FullScreenAd& ad);
    static bool IsLoaded(const FullScreenAd& ad);
    static void Show(FullScreenAd& ad, const std::string& placement);
    static void LoadBanner(BannerView& view);
    static void ForgetBanner(BannerView& view);
    static void AddBanner(BannerView& view);
    static void Initialize();
    static bool IsInitialized();
    static void SetAutoPause(bool pause);

    static void Pump();  // frame start: runs what is due

    // Queues `action` for the start of a later frame (after `frames` frames, at least one).
    static void Later(int frames, std::function<void()> action);
    static void LaterReal(float seconds, std::function<void()> action);
};

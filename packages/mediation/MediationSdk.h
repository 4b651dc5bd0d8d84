#pragma once
// The ad-mediation SDK as the game uses it: process-wide consent flags, the auto-pause flag,
// initialisation, and the shared full-screen ad objects. Banner views are made with BannerView.
// The desktop build has the simulated network behind this (SimulatedNetwork); a phone port
// replaces that implementation and nothing above it. Every event is raised on the main thread.

#include <memory>
#include <string>

#include "packages/mediation/AdError.h"
#include "packages/mediation/AppOpenAd.h"
#include "packages/mediation/InterstitialAd.h"
#include "packages/mediation/MediationEvent.h"
#include "packages/mediation/RewardedAd.h"

class ServiceOwner;

class MediationSdk {
public:
    struct Consent {
        bool gdpr = false;
        bool ccpaDoNotSell = false;
        bool coppaChild = false;
    };

    // The SDK's log tag, its name in square brackets ("[SimulatedNetwork]").
    static std::string LogTag();

    static void SetAutoPauseGame(bool pause);  // hold the game (no game time) while a full-screen ad shows
    static void SetGdprConsent(bool consent);  // the user consented to personalised ads
    static void SetCcpaFlag(bool doNotSell);   // the user opted out of the sale of data
    static void SetCoppaFlag(bool childDirected);  // the user is a child
    static Consent consent();                      // the flags as last set

    // Raised once initialisation completes: success flag and error (empty on success).
    static MediationEvent<bool, const AdError&>& onSdkInitialized();
    static void Initialize();     // completes on a later frame
    static bool IsInitialized();  // the initialised event has been raised

    static InterstitialAd& Interstitial();  // the shared interstitial
    static RewardedAd& Rewarded();          // the shared rewarded video
    static AppOpenAd& AppOpen();            // the shared app-open ad

    // The SDK's state (flags, shared ads, their subscriptions), held by the engine context.
    static std::unique_ptr<ServiceOwner> MakeState();
};

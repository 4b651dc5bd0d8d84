#include "packages/mediation/MediationSdk.h"

#include "packages/mediation/SimulatedNetwork.h"

namespace {
// Held for the SDK's own use; the simulated network serves the same ads whatever they say.
bool gdprConsent = false;
bool ccpaDoNotSell = false;
bool coppaChild = false;
}  // namespace

std::string MediationSdk::LogTag() {
    return "[SimulatedNetwork]";
}

void MediationSdk::SetAutoPauseGame(bool pause) {
    SimulatedNetwork::SetAutoPause(pause);
}

void MediationSdk::SetGdprConsent(bool consent) {
    gdprConsent = consent;
}

void MediationSdk::SetCcpaFlag(bool doNotSell) {
    ccpaDoNotSell = doNotSell;
}

void MediationSdk::SetCoppaFlag(bool childDirected) {
    coppaChild = childDirected;
}

MediationEvent<bool, const AdError&>& MediationSdk::onSdkInitialized() {
    static MediationEvent<bool, const AdError&> event;
    return event;
}

void MediationSdk::Initialize() {
    SimulatedNetwork::Initialize();
}

bool MediationSdk::IsInitialized() {
    return SimulatedNetwork::IsInitialized();
}

InterstitialAd& MediationSdk::Interstitial() {
    static InterstitialAd ad;
    return ad;
}

RewardedAd& MediationSdk::Rewarded() {
    static RewardedAd ad;
    return ad;
}

AppOpenAd& MediationSdk::AppOpen() {
    static AppOpenAd ad;
    return ad;
}

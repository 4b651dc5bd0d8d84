/*
 * Gives the game one static front to the ad SDK. Consent flags, the initialised event and the
 * shared ads live in one state object reached through a service slot; auto-pause and
 * initialisation go to the simulated network, which has its own state. The network raises its
 * events on the ads held here, so this state has to exist before the first of them is due.
 */
#include "packages/mediation/MediationSdk.h"

#include "engine/base/ServiceSlot.h"
#include "packages/mediation/SimulatedNetwork.h"

namespace {
struct SdkState {
    // Held for the SDK's own use; the simulated network serves the same ads whatever they say.
    MediationSdk::Consent consent;
    MediationEvent<bool, const AdError&> onSdkInitialized;
    InterstitialAd interstitial;
    RewardedAd rewarded;
    AppOpenAd appOpen;
};
SdkState& SdkSlot() {
    return ServiceSlot<SdkState>::Get();
}
}  // namespace

std::unique_ptr<ServiceOwner> MediationSdk::MakeState() {
    return ServiceSlot<SdkState>::Make();
}

std::string MediationSdk::LogTag() {
    return "[SimulatedNetwork]";
}

void MediationSdk::SetAutoPauseGame(bool pause) {
    SimulatedNetwork::SetAutoPause(pause);
}

void MediationSdk::SetGdprConsent(bool consent) {
    SdkSlot().consent.gdpr = consent;
}

void MediationSdk::SetCcpaFlag(bool doNotSell) {
    SdkSlot().consent.ccpaDoNotSell = doNotSell;
}

void MediationSdk::SetCoppaFlag(bool childDirected) {
    SdkSlot().consent.coppaChild = childDirected;
}

// Returns a copy: changing the result leaves the stored flags alone.
MediationSdk::Consent MediationSdk::consent() {
    return SdkSlot().consent;
}

MediationEvent<bool, const AdError&>& MediationSdk::onSdkInitialized() {
    return SdkSlot().onSdkInitialized;
}

void MediationSdk::Initialize() {
    SimulatedNetwork::Initialize();
}

bool MediationSdk::IsInitialized() {
    return SimulatedNetwork::IsInitialized();
}

InterstitialAd& MediationSdk::Interstitial() {
    return SdkSlot().interstitial;
}

RewardedAd& MediationSdk::Rewarded() {
    return SdkSlot().rewarded;
}

AppOpenAd& MediationSdk::AppOpen() {
    return SdkSlot().appOpen;
}

#include "packages/mediation/MediationSdk.h"

#include "engine/platform/ServiceSlot.h"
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
SdkState& S() {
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
    S().consent.gdpr = consent;
}

void MediationSdk::SetCcpaFlag(bool doNotSell) {
    S().consent.ccpaDoNotSell = doNotSell;
}

void MediationSdk::SetCoppaFlag(bool childDirected) {
    S().consent.coppaChild = childDirected;
}

MediationSdk::Consent MediationSdk::consent() {
    return S().consent;
}

MediationEvent<bool, const AdError&>& MediationSdk::onSdkInitialized() {
    return S().onSdkInitialized;
}

void MediationSdk::Initialize() {
    SimulatedNetwork::Initialize();
}

bool MediationSdk::IsInitialized() {
    return SimulatedNetwork::IsInitialized();
}

InterstitialAd& MediationSdk::Interstitial() {
    return S().interstitial;
}

RewardedAd& MediationSdk::Rewarded() {
    return S().rewarded;
}

AppOpenAd& MediationSdk::AppOpen() {
    return S().appOpen;
}

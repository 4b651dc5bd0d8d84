/*
 * Links a scene button to the shared placement policy, passing on the configured place without any
 * check of its own.
 */
#include "ads/InterstitialAdRequest.h"

#include "ads/InterstitialPlacement.h"
#include "engine/scene/Registry.h"

void InterstitialAdRequest::Register(ClassBinder<InterstitialAdRequest>& c) {
    c.Field("placement", &InterstitialAdRequest::placement);
    c.Operation("ShowInterstitialAd", &InterstitialAdRequest::ShowInterstitialAd);
}

void InterstitialAdRequest::ShowInterstitialAd() {
    InterstitialPlacement::ShowInterstitialAd(placement);
}

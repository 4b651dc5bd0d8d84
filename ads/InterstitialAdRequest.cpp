#include "ads/InterstitialAdRequest.h"

#include "ads/InterstitialPlacement.h"

void InterstitialAdRequest::Register(ClassBinder<InterstitialAdRequest>& c) {
    c.Field("placement", &InterstitialAdRequest::placement);
    c.Operation("ShowInterstitialAd", &InterstitialAdRequest::ShowInterstitialAd);
}

void InterstitialAdRequest::ShowInterstitialAd() {
    InterstitialPlacement::ShowInterstitialAd(placement);
}

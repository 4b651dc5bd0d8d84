#include "ads/InterstitialPlacement.h"

#include "ads/AdsController.h"
#include "ads/QuarrowAds.h"
#include "core/SaveData.h"

void InterstitialPlacement::ShowInterstitialAd(AdPlacement placement) {
    std::optional<AdPlacements> record = CheckPlaceHolderForInterstitialAd(placement);
    if (!record || !record->canUse) return;
    switch (record->priority) {
        case AdPriority::Network:
        case AdPriority::Both:
            if (AdsController* network = AdsController::Instance()) network->ShowInterstitialAds(placement);
            return;
        case AdPriority::CrossPromo:
            if (QuarrowAds* house = QuarrowAds::Instance()) house->ShowInterstitialAd();
            return;
    }
    // Any other number (a downloaded document may hold one): no ad.
}

std::optional<AdPlacements> InterstitialPlacement::CheckPlaceHolderForInterstitialAd(AdPlacement placement) {
    if (!SaveData::Instance || !SaveData::Instance->mainJSON) return std::nullopt;
    return SaveData::Instance->mainJSON->Placement(placement);
}

/*
 * Decides whether a place may show an interstitial and who supplies it. The place needs a usable
 * record, then the minimum interval must have passed, and finally the record's priority picks the
 * network controller or the house presenter. The interval is shared by all places, since
 * InterstitialPacing keeps a single time.
 */
#include "ads/InterstitialPlacement.h"

#include <cmath>
#include <string>

#include "ads/AdsController.h"
#include "ads/InterstitialPacing.h"
#include "ads/QuarrowAds.h"
#include "core/SaveData.h"
#include "engine/io/Log.h"

namespace {

// The document's minimum interval holds this request back: logged, and no ad.
bool TooSoon(AdPlacement placement) {
    // The save record and its document are not tested here, so this may run only after
    // CheckPlaceHolderForInterstitialAd has found a record.
    const std::optional<float> minimum = SaveData::Instance->mainJSON->minInterstitialIntervalSeconds;
    if (!minimum || !(*minimum > 0)) return false;
    const std::optional<double> since = InterstitialPacing::SecondsSinceLast();
    if (!since || *since >= *minimum) return false;
    // Elapsed time is rounded down and the minimum up, so the line stays consistent: 29.6 s
    // against 30 s reads as 29 and 30.
    Log::Info(std::string("Interstitial at ") + MainJSONData::PlacementName(placement) +
              " held back: " + std::to_string(static_cast<int>(std::floor(*since))) +
              " s since the last one, the minimum is " +
              std::to_string(static_cast<int>(std::ceil(*minimum))) + " s");
    return true;
}

}  // namespace

void InterstitialPlacement::ShowInterstitialAd(AdPlacement placement) {
    std::optional<AdPlacements> record = CheckPlaceHolderForInterstitialAd(placement);
    if (!record || !record->canUse) return;
    if (TooSoon(placement)) return;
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

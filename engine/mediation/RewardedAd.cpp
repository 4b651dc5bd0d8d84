/*
 * Shows the ad by passing ShowAd an empty argument.
 */
#include "engine/mediation/RewardedAd.h"

void RewardedAd::Show() {
    ShowAd({});
}

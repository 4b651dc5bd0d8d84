/*
 * Shows with an empty placement, so the opened event carries none.
 */
#include "packages/mediation/RewardedAd.h"

void RewardedAd::Show() {
    ShowAd({});
}

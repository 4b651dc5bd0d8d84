/*
 * Hands the placement on; the opened and closed events carry it back.
 */
#include "packages/mediation/InterstitialAd.h"

void InterstitialAd::Show(const std::string& placement) {
    ShowAd(placement);
}

/*
 * Shows the ad by calling ShowAd with an empty argument.
 */
#include "engine/mediation/AppOpenAd.h"

void AppOpenAd::Show() {
    ShowAd({});
}

/*
 * Shows with an empty placement, as callers cannot give one here.
 */
#include "packages/mediation/AppOpenAd.h"

void AppOpenAd::Show() {
    ShowAd({});
}

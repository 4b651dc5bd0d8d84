/*
 * Passes its flag to the house-ad presenter when enabled; without a registered presenter nothing
 * happens.
 */
#include "ads/ShowCrossPromoVideoEnable.h"

#include "ads/QuarrowAds.h"
#include "engine/scene/Registry.h"

void ShowCrossPromoVideoEnable::Register(ClassBinder<ShowCrossPromoVideoEnable>& c) {
    c.Field("showVideo", &ShowCrossPromoVideoEnable::showVideo);
}

void ShowCrossPromoVideoEnable::OnEnable() {
    QuarrowAds::SetVideoShown(showVideo);
}

/*
 * Passes its flag to the house-ad presenter when disabled; without a registered presenter nothing
 * happens.
 */
#include "ads/ShowCrossPromoVideoDisable.h"

#include "ads/QuarrowAds.h"
#include "engine/scene/Registry.h"

void ShowCrossPromoVideoDisable::Register(ClassBinder<ShowCrossPromoVideoDisable>& c) {
    c.Field("showVideo", &ShowCrossPromoVideoDisable::showVideo);
}

void ShowCrossPromoVideoDisable::OnDisable() {
    QuarrowAds::SetVideoShown(showVideo);
}

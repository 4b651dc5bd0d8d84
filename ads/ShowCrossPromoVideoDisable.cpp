#include "ads/ShowCrossPromoVideoDisable.h"

#include "ads/QuarrowAds.h"

void ShowCrossPromoVideoDisable::Register(ClassBinder<ShowCrossPromoVideoDisable>& c) {
    c.Field("showVideo", &ShowCrossPromoVideoDisable::showVideo);
}

void ShowCrossPromoVideoDisable::OnDisable() {
    QuarrowAds::SetVideoShown(showVideo);
}

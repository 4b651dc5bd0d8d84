#include "ads/ShowCrossPromoVideoEnable.h"

#include "ads/QuarrowAds.h"

void ShowCrossPromoVideoEnable::Register(ClassBinder<ShowCrossPromoVideoEnable>& c) {
    c.Field("showVideo", &ShowCrossPromoVideoEnable::showVideo);
}

void ShowCrossPromoVideoEnable::OnEnable() {
    QuarrowAds::SetVideoShown(showVideo);
}

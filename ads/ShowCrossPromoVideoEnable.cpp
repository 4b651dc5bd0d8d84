#include "ads/ShowCrossPromoVideoEnable.h"

#include "ads/QuarrowAds.h"

void ShowCrossPromoVideoEnable::Register(ClassBinder<ShowCrossPromoVideoEnable>& c) {
    c.Field("showVideo", &ShowCrossPromoVideoEnable::showVideo);
}

void ShowCrossPromoVideoEnable::OnEnable() {
    QuarrowAds* presenter = QuarrowAds::Instance();
    if (!presenter) return;
    if (showVideo)
        presenter->ShowVideoAd();
    else
        presenter->HideVideo();
}

#include "ads/ShowCrossPromoVideoDisable.h"

#include "ads/QuarrowAds.h"

void ShowCrossPromoVideoDisable::Register(ClassBinder<ShowCrossPromoVideoDisable>& c) {
    c.Field("showVideo", &ShowCrossPromoVideoDisable::showVideo);
}

void ShowCrossPromoVideoDisable::OnDisable() {
    QuarrowAds* presenter = QuarrowAds::Instance();
    if (!presenter) return;
    if (showVideo)
        presenter->ShowVideoAd();
    else
        presenter->HideVideo();
}

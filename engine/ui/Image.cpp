/*
 * Limits the fill amount set by code and binds the image's fields, plus SetFillAmount as an
 * operation.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/scene/Registry.h"

void Image::SetFillAmount(float amount) {
    // Out-of-range amounts move to the nearer end: 1.3 is stored as 1, -0.2 as 0.
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Register(ClassBinder<Image>& c) {
    c.Field("color", &Image::color);
    c.Field("sprite", &Image::sprite);
    c.Field("sliceBorder", &Image::sliceBorder);
    c.Field("sliceScale", &Image::sliceScale);
    c.Field("filled", &Image::filled);
    c.Field("fillAmount", &Image::fillAmount_);
    c.Field("raycastTarget", &Image::raycastTarget);
    c.Operation("SetFillAmount", &Image::SetFillAmount);
}

#include "engine/ui/RawImage.h"

void RawImage::Register(ClassBinder<RawImage>& c) {
    c.Field("color", &RawImage::color);
}

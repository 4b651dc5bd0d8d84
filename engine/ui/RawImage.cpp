/*
 * Binds only the tint by name; the texture is not bound.
 */
#include "engine/ui/RawImage.h"

#include "engine/scene/Registry.h"

void RawImage::Register(ClassBinder<RawImage>& c) {
    c.Field("color", &RawImage::color);
}

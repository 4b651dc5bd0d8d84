/*
 * Binds a rectangle's default and portrait placements to registry names.
 */
#include "engine/ui/UIRect.h"

#include "engine/scene/Registry.h"

void UIRect::Register(ClassBinder<UIRect>& c) {
    c.Field("anchorMin", &UIRect::anchorMin);
    c.Field("anchorMax", &UIRect::anchorMax);
    c.Field("offsetMin", &UIRect::offsetMin);
    c.Field("offsetMax", &UIRect::offsetMax);
    // Not enough alone: LayOut also needs a screen taller than wide, so a square one keeps the
    // four above.
    c.Field("portrait", &UIRect::portrait);
    c.Field("portraitAnchorMin", &UIRect::portraitAnchorMin);
    c.Field("portraitAnchorMax", &UIRect::portraitAnchorMax);
    c.Field("portraitOffsetMin", &UIRect::portraitOffsetMin);
    c.Field("portraitOffsetMax", &UIRect::portraitOffsetMax);
}

/*
 * Sets its element's anchors from the scene's rectangle, once at start, if the safe-area manager
 * agrees. A height of 0.9, for instance, puts the upper anchor at 90% of the parent.
 */
#include "ads/SafeAreaRect.h"

#include "ads/AdSafeAreaManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/ui/UIRect.h"

void SafeAreaRect::Register(ClassBinder<SafeAreaRect>& c) {
    c.Field("rect", &SafeAreaRect::rect);
}

void SafeAreaRect::Start() {
    AdSafeAreaManager* manager = AdSafeAreaManager::Instance();
    if (!manager || !manager->DoApplySafeArea()) return;  // no manager yet: the scene's anchors stay
    UIRect* element = GetComponent<UIRect>();
    if (!element) return;
    element->anchorMin = Vec2{rect.x, rect.y};
    element->anchorMax = Vec2{rect.width, rect.height};
}

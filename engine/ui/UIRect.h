#pragma once
// Placement of a UI element inside its parent's rectangle: the lower-left and upper-right anchors
// are fractions of the parent (0..1), the offsets are layout units added to those anchor points.
// A rect may carry a second placement for portrait screens (taller than wide), so a screen can move
// its panels out of the way of what it shows when the phone is held upright.

#include "engine/scene/JoinedWhileEnabled.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"
#include "engine/ui/UILayout.h"

class UIRect : public JoinedWhileEnabled<UIRect, UILayout> {
public:
    Vec2 anchorMin{0, 0};  // lower-left corner, normalised in the parent
    Vec2 anchorMax{1, 1};  // upper-right corner, normalised in the parent
    Vec2 offsetMin{0, 0};  // pixels added to the lower-left anchor point
    Vec2 offsetMax{0, 0};  // pixels added to the upper-right anchor point

    bool portrait = false;  // the four below replace the four above on a portrait screen
    Vec2 portraitAnchorMin{0, 0};
    Vec2 portraitAnchorMax{1, 1};
    Vec2 portraitOffsetMin{0, 0};
    Vec2 portraitOffsetMax{0, 0};

    static void Register(ClassBinder<UIRect>& c);
};

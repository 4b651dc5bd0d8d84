#pragma once
// The root of a UI tree: its rectangle is the screen, in a reference resolution that scales
// (see UILayout for the scale rule and the draw order).

#include "engine/scene/JoinedWhileEnabled.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"
#include "engine/ui/UILayout.h"

class Canvas : public JoinedWhileEnabled<Canvas, UILayout> {
public:
    Vec2 referenceResolution{1920, 1080};  // layout units; scaled to the window
    int sortOrder = 0;                     // higher draws on top

    static void Register(ClassBinder<Canvas>& c);
};

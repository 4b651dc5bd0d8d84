#pragma once
// The root of a UI tree: its rectangle is the screen, in a reference resolution that scales
// (see UILayout for the scale rule and the draw order).

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Vector.h"

class Canvas : public Component {
public:
    Vec2 referenceResolution{1920, 1080};  // layout units; scaled to the window
    int sortOrder = 0;                     // higher draws on top

    void OnEnable() override;   // joins the UI layout
    void OnDisable() override;  // leaves it
    void OnDestroy() override;  // also leaves it (a scene torn down mid-frame skips OnDisable)

    static void Register(ClassBinder<Canvas>& c);
};

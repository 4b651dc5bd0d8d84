/*
 * Binds the canvas's reference resolution and sort order to the names the registry knows them by.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/Registry.h"
#include "engine/ui/UILayout.h"

void Canvas::Register(ClassBinder<Canvas>& c) {
    c.Field("referenceResolution", &Canvas::referenceResolution);
    c.Field("sortOrder", &Canvas::sortOrder);
}

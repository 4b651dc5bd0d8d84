#include "engine/ui/Canvas.h"

#include "engine/ui/UILayout.h"

void Canvas::OnEnable() {
    UILayout::AddCanvas(this);
}

void Canvas::OnDisable() {
    UILayout::RemoveCanvas(this);
}

void Canvas::OnDestroy() {
    UILayout::RemoveCanvas(this);
}

void Canvas::Register(ClassBinder<Canvas>& c) {
    c.Field("referenceResolution", &Canvas::referenceResolution);
    c.Field("sortOrder", &Canvas::sortOrder);
}

#pragma once
// A panel that eases in when it is activated: for `seconds` after it becomes active and enabled, it
// and everything under it fade up from transparent, and what is under it rises `slide` layout units
// into place (the panel's own rectangle, often a backdrop over the screen, stays where it is). The
// clock is real time, so a panel opened over a paused game moves too. Drawing reads the progress
// from the layout (UIElement::alpha and the shifted rectangles); nothing changes the panel's data.

#include "engine/scene/JoinedWhileEnabled.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/ui/UILayout.h"

class PanelTransition : public JoinedWhileEnabled<PanelTransition, UILayout> {
public:
    float seconds = 0.2f;  // length of the ease; 0 shows the panel at once
    float slide = 40;      // layout units it rises from
    bool fade = true;      // fades up as it rises

    void OnEnable() override;

    // 0 when just activated, 1 once settled (eased, so it slows into place).
    float Progress(double now) const;

    static void Register(ClassBinder<PanelTransition>& c);

private:
    double startedAt_ = 0;
};

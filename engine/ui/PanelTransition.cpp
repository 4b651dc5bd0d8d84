/*
 * Times a panel's entrance from the moment it is enabled and turns the elapsed time into an eased
 * fraction.
 */
#include "engine/ui/PanelTransition.h"

#include <algorithm>

#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

void PanelTransition::OnEnable() {
    startedAt_ = Time::unscaledTime;
    JoinedWhileEnabled::OnEnable();
}

float PanelTransition::Progress(double now) const {
    // Also keeps the division below from meeting zero.
    if (seconds <= 0) return 1;
    float t = std::clamp(static_cast<float>((now - startedAt_) / seconds), 0.0f, 1.0f);
    float rest = 1 - t;
    // Fast at first: 0.1 s into a 0.2 s ease, t is 0.5 and the result is 1 - 0.125 = 0.875.
    return 1 - rest * rest * rest;  // ease out
}

void PanelTransition::Register(ClassBinder<PanelTransition>& c) {
    c.Field("seconds", &PanelTransition::seconds);
    c.Field("slide", &PanelTransition::slide);
    c.Field("fade", &PanelTransition::fade);
}

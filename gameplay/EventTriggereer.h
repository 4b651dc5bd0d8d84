#pragma once
// Turns its object's enabling and disabling into authored events, at once or after a delay.

#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class EventTriggereer : public Component {
public:
    float delayAmount = 0.1f;  // seconds of game time, when useDelay
    bool useDelay = false;
    AuthoredEvent onEnableEvent;
    AuthoredEvent onDisableEvent;

    void OnEnable() override;
    void OnDisable() override;

    void EnableWithDelay();
    void OnDisableWithDelay();

    static void Register(ClassBinder<EventTriggereer>& c);
};

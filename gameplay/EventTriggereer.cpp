/*
 * Fires one authored event on enabling and another on disabling. With useDelay set, each goes
 * through Invoke and a small forwarding method, both using the same delayAmount.
 */
#include "gameplay/EventTriggereer.h"

#include "engine/scene/Registry.h"

void EventTriggereer::Register(ClassBinder<EventTriggereer>& c) {
    c.Field("delayAmount", &EventTriggereer::delayAmount);
    c.Field("useDelay", &EventTriggereer::useDelay);
    c.Field("onEnableEvent", &EventTriggereer::onEnableEvent);
    c.Field("onDisableEvent", &EventTriggereer::onDisableEvent);
    c.Operation("EnableWithDelay", &EventTriggereer::EnableWithDelay);
    c.Operation("OnDisableWithDelay", &EventTriggereer::OnDisableWithDelay);
}

// The name passed to Invoke is the one registered as an operation above, so renaming the method
// means changing both; the same goes for OnDisable.
void EventTriggereer::OnEnable() {
    if (useDelay)
        Invoke("EnableWithDelay", delayAmount);
    else
        onEnableEvent.Invoke();
}

void EventTriggereer::OnDisable() {
    if (useDelay)
        Invoke("OnDisableWithDelay", delayAmount);
    else
        onDisableEvent.Invoke();
}

void EventTriggereer::EnableWithDelay() {
    onEnableEvent.Invoke();
}

void EventTriggereer::OnDisableWithDelay() {
    onDisableEvent.Invoke();
}

/*
 * Passes a component's on/off switch, routines and delayed calls on to Lifecycle and
 * RoutineScheduler, which do the work. Routines are refused while the component is inactive.
 */
#include "engine/scene/Component.h"

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Registry.h"
#include "engine/scene/RoutineScheduler.h"

Component::~Component() {
    Lifecycle::Forget(this);
}

Transform& Component::transform() const {
    return owner_->transform;
}

std::string Component::TypeName() const {
    return type_ ? type_->name : "Component";
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // With no owner, an inactive object or a destroyed component, only the flag changes and no
    // hook runs here.
    if (!owner_ || IsDestroyed() || !owner_->activeInHierarchy()) return;
    if (value)
        Lifecycle::EnableComponent(this);
    else
        Lifecycle::DisableComponent(this);
}

bool Component::isActiveAndEnabled() const {
    // Reads enabledState_, not enabled_: a component switched on under an inactive object has not
    // had OnEnable, so it still answers false.
    return enabledState_ && !IsDestroyed();
}

void Component::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Routine not started: " + TypeName() + " on '" + (owner_ ? owner_->name : "") +
                     "' is not active");
        return;
    }
    RoutineScheduler::Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    RoutineScheduler::StopAll(*this);
}

void Component::Invoke(std::string_view operation, float delay) {
    RoutineScheduler::Invoke(*this, std::string(operation), delay);
}

void Component::CancelInvoke() {
    RoutineScheduler::CancelInvokes(*this);
}

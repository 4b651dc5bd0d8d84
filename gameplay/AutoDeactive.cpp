/*
 * Adds up frame time from zero at each enabling and switches its object off in the first frame
 * where the sum passes 6.
 */
#include "gameplay/AutoDeactive.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

void AutoDeactive::Register(ClassBinder<AutoDeactive>&) {}

void AutoDeactive::OnEnable() {
    time = 0;
}

void AutoDeactive::Update() {
    time += Time::deltaTime;
    if (time > 6) gameObject()->SetActive(false);
}

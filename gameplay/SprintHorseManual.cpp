/*
 * Polls one named button each frame and invokes the matching event. The two tests are independent,
 * so a press and release reported in one frame invoke down, then up.
 */
#include "gameplay/SprintHorseManual.h"

#include "engine/input/Input.h"
#include "engine/io/Log.h"
#include "engine/scene/Registry.h"

void SprintHorseManual::Register(ClassBinder<SprintHorseManual>& c) {
    c.Field("keyCode", &SprintHorseManual::keyCode);
    c.Field("onDown", &SprintHorseManual::onDown);
    c.Field("onUp", &SprintHorseManual::onUp);
}

void SprintHorseManual::Update() {
    if (Input::GetButtonDown(keyCode)) {
        Log::Debug("Down");
        onDown.Invoke();
    }
    if (Input::GetButtonUp(keyCode)) {
        Log::Debug("UP  ");
        onUp.Invoke();
    }
}

#include "packages/horse/HorseInput.h"

#include "engine/input/Input.h"
#include "engine/scene/Registry.h"

void HorseInput::Register(ClassBinder<HorseInput>& c) {
    c.Field("horizontalAxis", &HorseInput::horizontalAxis);
    c.Field("verticalAxis", &HorseInput::verticalAxis);
    c.Field("jumpButton", &HorseInput::jumpButton);
}

void HorseInput::Update() {
    // The input layer is read here and nowhere else in the horse.
    steer = Input::GetAxis(horizontalAxis);
    throttle = Input::GetAxis(verticalAxis);
    jumpDown = Input::GetButtonDown(jumpButton);
}

void HorseInput::OnDisable() {
    steer = 0;
    throttle = 0;
    jumpDown = false;
}

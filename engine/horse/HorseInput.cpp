#include "engine/horse/HorseInput.h"

void HorseInput::Register(ClassBinder<HorseInput>& c) {
    c.Field("horizontalAxis", &HorseInput::horizontalAxis);
    c.Field("verticalAxis", &HorseInput::verticalAxis);
    c.Field("jumpButton", &HorseInput::jumpButton);
}

void HorseInput::Update() {
    // The input layer is read here and nowhere else in the horse.
    steer = 0;
    throttle = 0;
    jumpDown = false;
}

void HorseInput::OnDisable() {
    steer = 0;
    throttle = 0;
    jumpDown = false;
}

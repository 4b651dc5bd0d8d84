/*
 * Runs a small timer in time_: Flash sets it to zero, Update advances it and dims the image, and
 * -1 marks rest.
 */
#include "gameplay/ScreenFlash.h"

#include "engine/scene/Registry.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

void ScreenFlash::Register(ClassBinder<ScreenFlash>& c) {
    c.Field("peak", &ScreenFlash::peak);
    c.Field("seconds", &ScreenFlash::seconds);
    c.Operation("Flash", &ScreenFlash::Flash);
}

void ScreenFlash::Start() {
    // A flash begun before Start has time_ at 0 and is left to run.
    if (time_ < 0) SetAlpha(0);
}

void ScreenFlash::Flash() {
    time_ = 0;
    SetAlpha(peak);
}

void ScreenFlash::Update() {
    if (time_ < 0) return;
    time_ += Time::deltaTime;
    // The fade is squared: halfway through, a peak of 0.55 is down to about 0.14. A duration of
    // zero or less ends at the first Update.
    const float left = seconds > 0 ? 1 - time_ / seconds : 0;
    if (left <= 0) {
        time_ = -1;
        SetAlpha(0);
    } else {
        SetAlpha(peak * left * left);
    }
}

float ScreenFlash::alpha() const {
    const Image* image = GetComponent<Image>();
    return image ? image->color.a : 0;
}

void ScreenFlash::SetAlpha(float a) {
    // At rest the image is off, so the renderer does not fill the screen with nothing.
    if (Image* image = GetComponent<Image>()) {
        image->color.a = a;
        image->SetEnabled(a > 0);
    }
}

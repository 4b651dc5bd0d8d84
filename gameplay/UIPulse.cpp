/*
 * Swells a UI element once and lets it settle back. A pulse sets the clock to zero, each frame
 * turns the elapsed time into a scale, and a negative clock means rest. Each scale is applied to
 * the offsets and font size captured once, so repeated or interrupted pulses cannot drift.
 */
#include "gameplay/UIPulse.h"

#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

void UIPulse::Register(ClassBinder<UIPulse>& c) {
    c.Field("amount", &UIPulse::amount);
    c.Field("seconds", &UIPulse::seconds);
    c.Operation("Pulse", &UIPulse::Pulse);
}

void UIPulse::Start() {
    if (captured_) return;
    if (UIRect* r = GetComponent<UIRect>()) offsetMin_ = r->offsetMin, offsetMax_ = r->offsetMax;
    if (Text* t = GetComponent<Text>()) fontSize_ = t->fontSize;
    captured_ = true;
}

void UIPulse::Pulse() {
    // Captures the size if a pulse comes before the component has started.
    Start();
    time_ = 0;
}

void UIPulse::Update() {
    if (time_ < 0) return;
    time_ += Time::deltaTime;
    // Also catches a duration of zero or less, which the division below must not meet.
    if (time_ >= seconds) {
        time_ = -1;
        Apply(1);
        return;
    }
    Apply(1 + amount * std::sin(std::numbers::pi_v<float> * time_ / seconds));
}

void UIPulse::OnDisable() {
    time_ = -1;
    if (captured_) Apply(1);
}

void UIPulse::Apply(float size) {
    size_ = size;
    if (UIRect* r = GetComponent<UIRect>()) {
        // Grow about the centre of the offsets; anchors stay.
        const Vec2 mid{(offsetMin_.x + offsetMax_.x) / 2, (offsetMin_.y + offsetMax_.y) / 2};
        r->offsetMin = {mid.x + (offsetMin_.x - mid.x) * size, mid.y + (offsetMin_.y - mid.y) * size};
        r->offsetMax = {mid.x + (offsetMax_.x - mid.x) * size, mid.y + (offsetMax_.y - mid.y) * size};
    }
    if (Text* t = GetComponent<Text>()) t->fontSize = fontSize_ * size;
}

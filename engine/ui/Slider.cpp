/*
 * Keeps a slider's value within its limits and tells handlers when it changes; a drag's fraction
 * of the track goes through SetNormalizedValue into SetValue, the one path here that notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Registry.h"

float Slider::Clamp(float v) const {
    // std::clamp needs lo <= hi, so reversed limits are put in order first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    return std::clamp(v, lo, hi);
}

void Slider::SetValue(float v) {
    float clamped = Clamp(v);
    if (clamped == value_) return;
    // Stored before the handlers run, so one that reads value() sees the new number.
    value_ = clamped;
    nlohmann::ordered_json arg = value_;
    onValueChanged.Invoke(&arg);
    listeners_.Invoke(*this, value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    // A NaN would pass through std::clamp and end up in value_.
    if (!std::isfinite(t)) return;
    // Reversed limits work too: from 10 to 0, t = 0.25 gives 7.5, which normalizedValue turns back
    // into 0.25.
    SetValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

int Slider::AddListener(std::function<void(float)> handler, AddedAt addedAt) {
    return listeners_.Add(std::move(handler), addedAt);
}

void Slider::RemoveAllListeners() {
    listeners_.Clear();
}

void Slider::Register(ClassBinder<Slider>& c) {
    c.Field("minValue", &Slider::minValue);
    c.Field("maxValue", &Slider::maxValue);
    c.Field("interactable", &Slider::interactable);
    c.Field("value", &Slider::value_);
    c.Field("onValueChanged", &Slider::onValueChanged);
    c.Field("backgroundColor", &Slider::backgroundColor);
    c.Field("fillColor", &Slider::fillColor);
    c.Field("handleColor", &Slider::handleColor);
    c.Field("handleWidth", &Slider::handleWidth);
    c.Operation("SetValue", &Slider::SetValue);
}

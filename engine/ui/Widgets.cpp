// Registration and behaviour of the UI widgets.
#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

// Nothing here checks that min lies below max; LayOut gives an inverted rectangle zero width or
// height.
void UIRect::Register(ClassBinder<UIRect>& c) {
    c.Field("anchorMin", &UIRect::anchorMin);
    c.Field("anchorMax", &UIRect::anchorMax);
    c.Field("offsetMin", &UIRect::offsetMin);
    c.Field("offsetMax", &UIRect::offsetMax);
}

void Text::Register(ClassBinder<Text>& c) {
    c.Field("text", &Text::text);
    c.Field("fontSize", &Text::fontSize);
    c.Field("color", &Text::color);
    c.Field("alignment", &Text::alignment);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Register(ClassBinder<Image>& c) {
    c.Field("color", &Image::color);
    c.Field("sprite", &Image::sprite);
    c.Field("filled", &Image::filled);
    // Bound to the member itself, so the 0..1 clamp applies only to values that come through
    // SetFillAmount.
    c.Field("fillAmount", &Image::fillAmount_);
    c.Operation("SetFillAmount", &Image::SetFillAmount);
}

void RawImage::Register(ClassBinder<RawImage>& c) {
    c.Field("color", &RawImage::color);
}

// Keep the returned id: RemoveListener takes it to drop this one handler.
int Button::AddListener(std::function<void()> handler) {
    return listeners_.Add(std::move(handler));
}

void Button::RemoveListener(int id) {
    listeners_.Remove(id);
}

// Handlers wired through onClick stay; only those added by AddListener go.
void Button::RemoveAllListeners() {
    listeners_.Clear();
}

// Returns whether the handlers were run. It checks the button's state but not the pointer, so code
// or a wired operation can press it as well as HandlePointer.
bool Button::Press() {
    if (!isActiveAndEnabled() || !interactable) return false;
    // Handlers wired in the scene run before those added at run time.
    onClick.Invoke();
    listeners_.Invoke();
    return true;
}

void Button::Register(ClassBinder<Button>& c) {
    c.Field("interactable", &Button::interactable);
    c.Field("onClick", &Button::onClick);
    c.Operation("Press", &Button::Press);
}

float Slider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // The result stays between the limits whichever is larger: with minValue 10 and maxValue 0, 12
    // becomes 10.
    return std::clamp(v, lo, hi);
}

void Slider::SetValue(float v) {
    float clamped = Clamp(v);
    // Compares after clamping, so asking for 1.5 on a 0..1 slider already at 1 runs no handler.
    if (clamped == value_) return;
    value_ = clamped;
    nlohmann::ordered_json arg = value_;
    onValueChanged.Invoke(&arg);
    listeners_.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    // Still clamps, but neither onValueChanged nor the listeners hear of it.
    value_ = Clamp(v);
}

int Slider::AddListener(std::function<void(float)> handler) {
    return listeners_.Add(std::move(handler));
}

void Slider::RemoveAllListeners() {
    listeners_.Clear();
}

void Slider::Register(ClassBinder<Slider>& c) {
    c.Field("minValue", &Slider::minValue);
    c.Field("maxValue", &Slider::maxValue);
    c.Field("interactable", &Slider::interactable);
    // Bound to the member, whereas the SetValue operation below clamps and notifies.
    c.Field("value", &Slider::value_);
    c.Field("onValueChanged", &Slider::onValueChanged);
    c.Operation("SetValue", &Slider::SetValue);
}

void Canvas::Register(ClassBinder<Canvas>& c) {
    // Resolve passes this to ScaleFor, which falls back to a scale of 1 if either component is not
    // positive.
    c.Field("referenceResolution", &Canvas::referenceResolution);
    c.Field("sortOrder", &Canvas::sortOrder);
}

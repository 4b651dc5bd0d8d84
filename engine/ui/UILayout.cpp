#include "engine/ui/UILayout.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/base/ServiceSlot.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/PanelTransition.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace {

// A rectangle in a canvas's layout units, y up from the canvas's lower-left corner.
struct LayoutBox {
    float x0, y0, x1, y1;
};

// What an object shows: its widgets that are active and enabled (the first of each kind to enable).
struct Widgets {
    Canvas* canvas = nullptr;
    UIRect* rect = nullptr;
    Image* image = nullptr;
    RawImage* rawImage = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    OnScreenButton* onScreenButton = nullptr;
    PanelTransition* transition = nullptr;

    bool empty() const {
        return !canvas && !rect && !image && !rawImage && !text && !button && !slider && !onScreenButton &&
               !transition;
    }
};

struct UIState {
    std::unordered_map<const GameObject*, Widgets> widgets;
    std::vector<Canvas*> canvases;  // enabled, in the order they were enabled
    std::vector<Canvas*> sorted;    // reused each layout
    std::vector<UIElement> elements;
    Handle<Button> pressedButton;  // the button a press began on
    Handle<Button> hoveredButton;
    Handle<Slider> draggedSlider;
    std::vector<Handle<OnScreenButton>> heldControls;
    // Whether `elements` still shows what is on screen: no widget joined or left since the last
    // layout, made at `resolvedSize`.
    bool stale = true;
    Vec2 resolvedSize{-1, -1};
    uint64_t resolves = 0;
};
UIState& LayoutSlot() {
    return ServiceSlot<UIState>::Get();
}

const Widgets* WidgetsOf(const GameObject* o) {
    auto it = LayoutSlot().widgets.find(o);
    return it == LayoutSlot().widgets.end() ? nullptr : &it->second;
}

bool IsRootCanvas(const Canvas* canvas) {
    for (GameObject* o = canvas->gameObject()->parent(); o; o = o->parent())
        if (const Widgets* w = WidgetsOf(o); w && w->canvas) return false;
    return true;
}

template <class T>
void Join(T* Widgets::*slot, T* widget) {
    LayoutSlot().stale = true;
    T*& shown = LayoutSlot().widgets[widget->gameObject()].*slot;
    if (!shown) shown = widget;
}

template <class T>
void Leave(T* Widgets::*slot, T* widget) {
    LayoutSlot().stale = true;
    auto it = LayoutSlot().widgets.find(widget->gameObject());
    if (it == LayoutSlot().widgets.end() || it->second.*slot != widget) return;
    T*& shown = it->second.*slot;
    shown = nullptr;
    // Another of its kind on the same object takes over (two images on one object, say). Only here,
    // when a widget leaves, are the object's components looked at; a frame's layout never is.
    for (const auto& c : widget->gameObject()->components()) {
        Component* other = c.get();
        if (other && other != widget && typeid(*other) == typeid(T) && !other->IsDestroyed() &&
            other->isActiveAndEnabled()) {
            shown = static_cast<T*>(other);
            break;
        }
    }
    if (it->second.empty()) LayoutSlot().widgets.erase(it);
}

// The layout of one root canvas: its scale and the screen's shape.
struct Frame {
    const Canvas* canvas;
    float scale, screenHeight;
    bool portrait;
};

void LayOut(GameObject* o, const LayoutBox& parent, const Frame& frame, int depth, float alpha) {
    const Widgets* widgets = WidgetsOf(o);
    LayoutBox box = parent;
    if (depth > 0 && widgets) {
        if (const UIRect* r = widgets->rect) {
            bool upright = frame.portrait && r->portrait;
            const Vec2& aMin = upright ? r->portraitAnchorMin : r->anchorMin;
            const Vec2& aMax = upright ? r->portraitAnchorMax : r->anchorMax;
            const Vec2& oMin = upright ? r->portraitOffsetMin : r->offsetMin;
            const Vec2& oMax = upright ? r->portraitOffsetMax : r->offsetMax;
            float w = parent.x1 - parent.x0, h = parent.y1 - parent.y0;
            box.x0 = parent.x0 + aMin.x * w + oMin.x;
            box.y0 = parent.y0 + aMin.y * h + oMin.y;
            box.x1 = parent.x0 + aMax.x * w + oMax.x;
            box.y1 = parent.y0 + aMax.y * h + oMax.y;
        }
    }
    // The panel itself stays where it is (a backdrop over the screen covers it, and keeps taps off
    // what is beneath, from the first frame); what is on it rises into place.
    LayoutBox inner = box;
    if (const PanelTransition* t = widgets ? widgets->transition : nullptr) {
        float k = t->Progress(Time::unscaledTime());
        float drop = t->slide * (1 - k);
        inner.y0 -= drop;
        inner.y1 -= drop;
        if (t->fade) alpha *= k;
    }
    const float scale = frame.scale;
    UIElement e;
    e.object = o;
    e.rect = {box.x0 * scale, frame.screenHeight - box.y1 * scale, std::max(0.0f, (box.x1 - box.x0) * scale),
              std::max(0.0f, (box.y1 - box.y0) * scale)};
    e.scale = scale;
    e.canvas = frame.canvas;
    e.depth = depth;
    e.alpha = alpha;
    if (widgets) {
        e.image = widgets->image;
        e.rawImage = widgets->rawImage;
        e.text = widgets->text;
        e.button = widgets->button;
        e.slider = widgets->slider;
        e.onScreenButton = widgets->onScreenButton;
    }
    LayoutSlot().elements.push_back(e);
    for (GameObject* child : o->children())
        if (child->activeSelf() && !child->IsDestroyed()) LayOut(child, inner, frame, depth + 1, alpha);
}

}  // namespace

bool UIElement::interactable() const {
    if (button && button->isActiveAndEnabled() && button->interactable) return true;
    if (slider && slider->isActiveAndEnabled() && slider->interactable) return true;
    return onScreenButton && onScreenButton->isActiveAndEnabled();
}

bool UIElement::blocksPointer() const {
    return image && image->isActiveAndEnabled() && image->raycastTarget;
}

float UILayout::ScaleFor(Vec2 screen, Vec2 reference) {
    if (!(reference.x > 0 && reference.y > 0 && screen.x > 0 && screen.y > 0)) return 1;
    float logW = std::log2(screen.x / reference.x), logH = std::log2(screen.y / reference.y);
    float matched = std::exp2(0.5f * logW + 0.5f * logH);
    // A screen narrower than the reference's shape would squeeze the layout below its short side
    // (a 1080 x 2400 phone: 966 of 1080 units across); the layout then scales to fit the width.
    return std::min(matched, screen.x / std::min(reference.x, reference.y));
}

void UILayout::Resolve(Vec2 screenSize) {
    LayoutSlot().stale = false;
    LayoutSlot().resolvedSize = screenSize;
    ++LayoutSlot().resolves;
    LayoutSlot().elements.clear();
    LayoutSlot().sorted.clear();
    for (Canvas* c : LayoutSlot().canvases)
        if (c->isActiveAndEnabled() && IsRootCanvas(c)) LayoutSlot().sorted.push_back(c);
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (a frame allocates
    // nothing); there are only a handful of canvases.
    auto& list = LayoutSlot().sorted;
    for (size_t i = 1; i < list.size(); ++i)
        for (size_t j = i; j > 0 && list[j - 1]->sortOrder > list[j]->sortOrder; --j)
            std::swap(list[j - 1], list[j]);
    for (Canvas* c : LayoutSlot().sorted) {
        float scale = ScaleFor(screenSize, c->referenceResolution);
        LayoutBox screen{0, 0, screenSize.x / scale, screenSize.y / scale};
        LayOut(c->gameObject(), screen, Frame{c, scale, screenSize.y, screenSize.y > screenSize.x}, 0, 1);
    }
}

const std::vector<UIElement>& UILayout::elements() {
    return LayoutSlot().elements;
}

uint64_t UILayout::ResolveCount() {
    return LayoutSlot().resolves;
}

const UIElement* UILayout::Find(const GameObject* object) {
    for (const UIElement& e : LayoutSlot().elements)
        if (e.object == object) return &e;
    return nullptr;
}

const UIElement* UILayout::HitTest(Vec2 pixels) {
    for (auto it = LayoutSlot().elements.rbegin(); it != LayoutSlot().elements.rend(); ++it) {
        if (!it->rect.Contains(pixels)) continue;
        if (it->interactable()) return &*it;
        if (it->blocksPointer()) return nullptr;
    }
    return nullptr;
}

void UILayout::HandlePointer(Vec2 screenSize) {
    // With no mouse or touch (headless runs, the runner's clicks) nothing can be under the pointer.
    if (!Input::HasPointer()) return;
    // The pointer meets what the last frame drew: that layout serves, unless the screen changed
    // size or a widget came or went since (between frames, by a tool or a test), when it is redone.
    if (LayoutSlot().stale || LayoutSlot().resolvedSize != screenSize) Resolve(screenSize);
    Vec2 at = Input::PointerPosition();
    const UIElement* hit = HitTest(at);
    // Slider and button handlers may load a scene and free the elements: from here on only handles.
    Handle<Button> hovered(hit ? hit->button : nullptr);
    Handle<Slider> hitSlider(hit && hit->slider && hit->slider->interactable ? hit->slider : nullptr);
    Handle<OnScreenButton> hitControl(hit ? hit->onScreenButton : nullptr);
    bool hitInteractable = hit && hit->interactable();
    hit = nullptr;

    for (auto& held : LayoutSlot().heldControls)
        if (OnScreenButton* c = held.Get()) c->SetHeld(false);
    LayoutSlot().heldControls.clear();
    auto hold = [](Handle<OnScreenButton> control) {
        OnScreenButton* c = control.Get();
        if (!c || std::find(LayoutSlot().heldControls.begin(), LayoutSlot().heldControls.end(), control) !=
                      LayoutSlot().heldControls.end())
            return;
        c->SetHeld(true);
        LayoutSlot().heldControls.push_back(control);
    };
    if (Input::PointerHeld()) hold(hitControl);
    // Every finger holds the control under it, so Gas stays held while another finger steers.
    for (Vec2 finger : Input::Touches())
        if (const UIElement* e = HitTest(finger)) hold(Handle<OnScreenButton>(e->onScreenButton));

    if (Input::PointerWentDown()) {
        LayoutSlot().pressedButton = hitInteractable ? hovered : Handle<Button>();
        LayoutSlot().draggedSlider = hitSlider;
        if (Slider* s = hitSlider.Get()) s->SetDragging(true);
    }

    if (Button* old = LayoutSlot().hoveredButton.Get(); old && old != hovered.Get())
        old->SetPointerState(false, false);
    LayoutSlot().hoveredButton = hovered;
    if (Button* b = hovered.Get())
        b->SetPointerState(true, Input::PointerHeld() && LayoutSlot().pressedButton == hovered);

    if (Slider* s = LayoutSlot().draggedSlider.Get()) {
        if (const UIElement* e = Find(s->gameObject()); e && e->rect.width > 0 && s->interactable) {
            float t = (at.x - e->rect.x) / e->rect.width;
            s->SetNormalizedValue(t);  // handlers run
        }
    }

    if (Input::PointerWentUp()) {
        Button* pressed = LayoutSlot().pressedButton.Get();
        LayoutSlot().pressedButton.Reset();
        if (Slider* s = LayoutSlot().draggedSlider.Get()) s->SetDragging(false);
        LayoutSlot().draggedSlider.Reset();
        if (pressed && pressed == hovered.Get()) {
            pressed->SetPointerState(true, false);
            pressed->Press();  // handlers run
        }
    }
}

std::unique_ptr<ServiceOwner> UILayout::MakeState() {
    return ServiceSlot<UIState>::Make();
}

void UILayout::Add(Canvas* canvas) {
    if (std::find(LayoutSlot().canvases.begin(), LayoutSlot().canvases.end(), canvas) ==
        LayoutSlot().canvases.end())
        LayoutSlot().canvases.push_back(canvas);
    Join(&Widgets::canvas, canvas);
}

void UILayout::Remove(Canvas* canvas) {
    std::erase(LayoutSlot().canvases, canvas);
    Leave(&Widgets::canvas, canvas);
}

void UILayout::Add(UIRect* rect) {
    Join(&Widgets::rect, rect);
}
void UILayout::Remove(UIRect* rect) {
    Leave(&Widgets::rect, rect);
}
void UILayout::Add(Image* image) {
    Join(&Widgets::image, image);
}
void UILayout::Remove(Image* image) {
    Leave(&Widgets::image, image);
}
void UILayout::Add(RawImage* image) {
    Join(&Widgets::rawImage, image);
}
void UILayout::Remove(RawImage* image) {
    Leave(&Widgets::rawImage, image);
}
void UILayout::Add(Text* text) {
    Join(&Widgets::text, text);
}
void UILayout::Remove(Text* text) {
    Leave(&Widgets::text, text);
}
void UILayout::Add(Button* button) {
    Join(&Widgets::button, button);
}
void UILayout::Remove(Button* button) {
    Leave(&Widgets::button, button);
}
void UILayout::Add(Slider* slider) {
    Join(&Widgets::slider, slider);
}
void UILayout::Remove(Slider* slider) {
    Leave(&Widgets::slider, slider);
}
void UILayout::Add(OnScreenButton* control) {
    Join(&Widgets::onScreenButton, control);
}
void UILayout::Remove(OnScreenButton* control) {
    Leave(&Widgets::onScreenButton, control);
}
void UILayout::Add(PanelTransition* transition) {
    Join(&Widgets::transition, transition);
}
void UILayout::Remove(PanelTransition* transition) {
    Leave(&Widgets::transition, transition);
}

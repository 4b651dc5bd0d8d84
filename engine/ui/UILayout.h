#pragma once
// Screen rectangles of the UI, one list in draw order that drawing and pointer handling share.
//
// Layout: each root Canvas covers the screen. Its layout units are the screen's pixels divided by
// a scale that matches width and height half each (the geometric mean of screen / reference
// resolution per axis), so a 1920 x 1080 layout fills 1280 x 720 exactly and stays proportionate on
// other shapes; but never fewer units across than the reference's short side, so a portrait layout
// made for 1080 units wide (720 x 1280) fits a narrower phone (1080 x 2400) by scaling down to its
// width and growing taller. An element's UIRect anchors are fractions of its parent's rectangle (y up: (0,0)
// is the parent's lower-left), its offsets layout units added to the anchored corners; an object without a
// UIRect fills its parent. On a portrait screen (taller than wide) a UIRect marked `portrait` places the
// element by its portrait anchors and offsets instead. Results are pixels with the top-left origin
// (ScreenRect).
//
// A PanelTransition on an object eases it in for a moment after it activates: it and what is under
// it fade up (`alpha`), and what is under it rises into place (pointer handling sees the rectangles
// where they are drawn). The object's own rectangle stays put, so a backdrop over the whole screen
// covers it, and keeps taps off what is beneath, from its first frame.
//
// Draw order: canvases by sortOrder (equal ones in the order they were enabled), inside a canvas
// parents before children, children in hierarchy order. Later elements draw over earlier ones.
// A Canvas below another canvas is laid out as an ordinary element of the outer one.
//
// Pointer: the topmost element under the pointer that is interactable (an active, enabled,
// interactable Button or Slider, or an on-screen control) gets it; non-interactable elements let it
// through, except images marked `raycastTarget`. A Button is pressed when the pointer goes up over
// the same button it went down on; a Slider follows the pointer's x while the press that began on it
// lasts; an on-screen control holds its input while the pointer is held over it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Vector.h"
#include "engine/ui/UIElement.h"

class Button;
class Canvas;
class Image;
class OnScreenButton;
class PanelTransition;
class RawImage;
class Slider;
class Text;
class UIRect;
class ServiceOwner;

class UILayout {
public:
    // Pixels per layout unit for a canvas of `reference` resolution on a `screen` of pixels.
    static float ScaleFor(Vec2 screen, Vec2 reference);

    static void Resolve(Vec2 screenSize);                    // lays out every active element
    static const std::vector<UIElement>& elements();         // draw order, from the last Resolve
    static const UIElement* Find(const GameObject* object);  // null when not laid out
    static const UIElement* HitTest(Vec2 pixels);            // topmost interactable under a point
    static uint64_t ResolveCount();                          // layouts made since the reset

    // Frame driver, after Input::NewFrame: hands the pointer to the control under it (on-screen
    // controls, button hover and press, slider drag) in the layout the last frame drew, laying out
    // afresh at `screenSize` only when that one no longer matches the screen or its widgets.
    static void HandlePointer(Vec2 screenSize);

    static std::unique_ptr<ServiceOwner> MakeState();  // the layout state the engine context holds

    // The canvases and widgets that are active and enabled join and leave as they change, so a
    // layout reads what each object shows without asking its components.
    static void Add(Canvas* canvas);
    static void Remove(Canvas* canvas);
    static void Add(UIRect* rect);
    static void Remove(UIRect* rect);
    static void Add(Image* image);
    static void Remove(Image* image);
    static void Add(RawImage* image);
    static void Remove(RawImage* image);
    static void Add(Text* text);
    static void Remove(Text* text);
    static void Add(Button* button);
    static void Remove(Button* button);
    static void Add(Slider* slider);
    static void Remove(Slider* slider);
    static void Add(OnScreenButton* control);
    static void Remove(OnScreenButton* control);
    static void Add(PanelTransition* transition);
    static void Remove(PanelTransition* transition);
};

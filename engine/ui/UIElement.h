#pragma once
// One active UI object as laid out this frame: where it is on the screen and the widgets on it, so
// drawing and pointer handling need no component lookups. Valid until the next layout.

#include "engine/ui/ScreenRect.h"

class Button;
class Canvas;
class GameObject;
class Image;
class OnScreenButton;
class RawImage;
class Slider;
class Text;

struct UIElement {
    GameObject* object = nullptr;
    ScreenRect rect;                 // pixels, top-left origin
    float scale = 1;                 // pixels per layout unit of its canvas (font sizes, offsets)
    const Canvas* canvas = nullptr;  // the root canvas it belongs to
    int depth = 0;                   // 0 for the canvas object, 1 for its children, ...
    float alpha = 1;                 // opacity from the panel transitions above it (and its own)
    // The widgets on the object that are active and enabled (null when absent).
    Image* image = nullptr;
    RawImage* rawImage = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    OnScreenButton* onScreenButton = nullptr;

    bool interactable() const;   // a button or slider that takes presses, or an on-screen control
    bool blocksPointer() const;  // an image marked raycastTarget: nothing below it gets the pointer
};

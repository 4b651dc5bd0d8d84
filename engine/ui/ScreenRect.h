#pragma once
// A rectangle on the screen in pixels: origin at the top-left corner of the window, x right, y down
// (SDL's convention), so `y` is the top edge.

#include "engine/scene/Vector.h"

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

#pragma once
// The short note the desktop shows after a share put its text on the clipboard: a dark strip near
// the bottom of the window for `seconds` of real time, drawn over everything like the ad overlay.

#include <string>

#include "engine/backend/gl/UiRenderer.h"

class ShareNote {
public:
    static constexpr double seconds = 2;
    static constexpr const char* text = "Copied to the clipboard";

    void Show(double now) { shownAt_ = now, shown_ = true; }
    void Update(double now) { now_ = now; }
    bool visible() const { return shown_ && now_ >= shownAt_ && now_ - shownAt_ < seconds; }

    UiRect RectFor(int width, int height) const;
    void Draw(UiRenderer& ui, int width, int height) const;  // nothing when not visible

private:
    bool shown_ = false;
    double shownAt_ = 0, now_ = 0;
};

/*
 * Draws a fixed one-line note centred near the bottom of the window, sized from a 1920 x 1080
 * layout.
 */
#include "engine/backend/sdl/ShareNote.h"

#include <algorithm>

#include "engine/ui/UILayout.h"

UiRect ShareNote::RectFor(int width, int height) const {
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    float s = UILayout::ScaleFor({w, h}, {1920, 1080});
    // If s is 1 at 1920 x 1080, this spans x 600 to 1320 and y 844 to 940.
    float noteW = std::min(w, 720 * s), noteH = 96 * s, bottom = h - 140 * s;
    return {(w - noteW) / 2, bottom - noteH, (w + noteW) / 2, bottom};
}

void ShareNote::Draw(UiRenderer& ui, int width, int height) const {
    if (!visible()) return;
    UiRect r = RectFor(width, height);
    float s = UILayout::ScaleFor({static_cast<float>(width), static_cast<float>(height)}, {1920, 1080});
    ui.Quad(r, {0.05f, 0.06f, 0.1f, 0.92f});
    ui.Text(r, text, 40 * s, {1, 1, 1, 1}, UiRenderer::Align::Center);
}

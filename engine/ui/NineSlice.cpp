/*
 * Cuts the screen rectangle and the picture along four lines per axis and pairs the resulting
 * cells row by row, so piece 0 is the x0, y0 corner and piece 4 the middle.
 */
#include "engine/ui/NineSlice.h"

#include <algorithm>

std::array<SlicePiece, 9> NineSlice(const SliceRect& r, float pictureWidth, float pictureHeight, float border,
                                    float pixelsPerTexel) {
    float w = std::max(0.0f, r.x1 - r.x0), h = std::max(0.0f, r.y1 - r.y0);
    // At most half the shorter side, so the cuts in the picture never cross.
    float texBorder = std::clamp(border, 0.0f, std::min(pictureWidth, pictureHeight) / 2);
    // A border of 16 at 2 pixels per texel wants 32, but a rectangle 40 wide allows 20, where both
    // borders meet.
    float d = std::min({texBorder * std::max(0.0f, pixelsPerTexel), w / 2, h / 2});
    float bu = pictureWidth > 0 ? texBorder / pictureWidth : 0,
          bv = pictureHeight > 0 ? texBorder / pictureHeight : 0;
    const float xs[4] = {r.x0, r.x0 + d, r.x1 - d, r.x1}, ys[4] = {r.y0, r.y0 + d, r.y1 - d, r.y1};
    const float us[4] = {0, bu, 1 - bu, 1}, vs[4] = {0, bv, 1 - bv, 1};
    std::array<SlicePiece, 9> pieces{};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            pieces[static_cast<size_t>(row * 3 + col)] = {{xs[col], ys[row], xs[col + 1], ys[row + 1]},
                                                          {us[col], vs[row], us[col + 1], vs[row + 1]}};
    return pieces;
}

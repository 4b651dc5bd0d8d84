#pragma once
// Where the nine pieces of a nine-slice picture go: the corners keep their size, the edges stretch
// along one axis, the middle along both. A rectangle too small for two borders shrinks them evenly,
// so the corners still meet without folding over.

#include <array>

struct SliceRect {
    float x0, y0, x1, y1;
};

struct SlicePiece {
    SliceRect screen;  // pixels
    SliceRect uv;      // 0..1 of the picture, v = 0 at the top
};

// `border` is in picture pixels, drawn `pixelsPerTexel` screen pixels each. Pieces with no area
// (a zero border) come back empty (x0 == x1 or y0 == y1).
std::array<SlicePiece, 9> NineSlice(const SliceRect& screen, float pictureWidth, float pictureHeight,
                                    float border, float pixelsPerTexel);

// Nine-slice geometry: a rounded picture stretched to a wide button keeps its corners square and
// their size, its edges stretch along one axis only, and a box too small for two borders shrinks
// them evenly instead of folding the pieces over.
#include <gtest/gtest.h>

#include "engine/ui/NineSlice.h"

namespace {

float Width(const SliceRect& r) {
    return r.x1 - r.x0;
}
float Height(const SliceRect& r) {
    return r.y1 - r.y0;
}

}  // namespace

TEST(NineSliceTest, AWideButtonKeepsItsCornersAndStretchesOnlyItsEdgesAndMiddle) {
    // A 96 x 96 button picture with a 32-pixel border on a 600 x 120 button, drawn at 0.5 pixels
    // a picture pixel (a 1920-wide layout on a 960-wide screen).
    auto p = NineSlice({100, 50, 700, 170}, 96, 96, 32, 0.5f);
    for (int corner : {0, 2, 6, 8}) {
        EXPECT_FLOAT_EQ(Width(p[corner].screen), 16) << corner;
        EXPECT_FLOAT_EQ(Height(p[corner].screen), 16) << corner;
        EXPECT_NEAR(Width(p[corner].uv), 1.0f / 3, 1e-6) << corner;
        EXPECT_NEAR(Height(p[corner].uv), 1.0f / 3, 1e-6) << corner;
    }
    // The corners sit at the box's corners, the uvs at the picture's.
    EXPECT_FLOAT_EQ(p[0].screen.x0, 100);
    EXPECT_FLOAT_EQ(p[0].screen.y0, 50);
    EXPECT_FLOAT_EQ(p[8].screen.x1, 700);
    EXPECT_FLOAT_EQ(p[8].screen.y1, 170);
    EXPECT_FLOAT_EQ(p[0].uv.x0, 0);
    EXPECT_FLOAT_EQ(p[8].uv.y1, 1);
    // Top and bottom edges stretch across, left and right edges down; the middle both ways.
    EXPECT_FLOAT_EQ(Width(p[1].screen), 600 - 32);
    EXPECT_FLOAT_EQ(Height(p[1].screen), 16);
    EXPECT_FLOAT_EQ(Width(p[3].screen), 16);
    EXPECT_FLOAT_EQ(Height(p[3].screen), 120 - 32);
    EXPECT_FLOAT_EQ(Width(p[4].screen), 600 - 32);
    EXPECT_FLOAT_EQ(Height(p[4].screen), 120 - 32);
    // The pieces tile the box without gaps.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col) {
            EXPECT_FLOAT_EQ(p[row * 3 + col].screen.x1, p[row * 3 + col + 1].screen.x0);
            EXPECT_FLOAT_EQ(p[row * 3 + col].uv.x1, p[row * 3 + col + 1].uv.x0);
        }
}

TEST(NineSliceTest, SmallBoxesAndOddBordersStayInsideTheBoxAndThePicture) {
    struct Case {
        const char* what;
        SliceRect box;
        float border, pixelsPerTexel;
        float cornerSide;  // expected on screen
    } cases[] = {
        {"a box narrower than two borders", {0, 0, 40, 200}, 32, 1, 20},
        {"a box lower than two borders", {0, 0, 300, 30}, 32, 1, 15},
        {"a border wider than half the picture", {0, 0, 400, 400}, 80, 1, 48},
        {"no border", {0, 0, 400, 400}, 0, 1, 0},
        {"a negative border", {0, 0, 400, 400}, -5, 1, 0},
    };
    for (const Case& c : cases) {
        auto p = NineSlice(c.box, 96, 96, c.border, c.pixelsPerTexel);
        EXPECT_FLOAT_EQ(Width(p[0].screen), c.cornerSide) << c.what;
        EXPECT_FLOAT_EQ(Height(p[0].screen), c.cornerSide) << c.what;
        for (const SlicePiece& piece : p) {
            EXPECT_GE(Width(piece.screen), 0) << c.what;
            EXPECT_GE(Height(piece.screen), 0) << c.what;
            EXPECT_GE(piece.uv.x0, 0) << c.what;
            EXPECT_LE(piece.uv.x1, 1) << c.what;
            EXPECT_LE(piece.uv.x0, piece.uv.x1) << c.what;
        }
        EXPECT_FLOAT_EQ(p[8].screen.x1, c.box.x1) << c.what;
        EXPECT_FLOAT_EQ(p[8].screen.y1, c.box.y1) << c.what;
    }
}

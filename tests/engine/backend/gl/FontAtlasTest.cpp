// The glyph atlas on the CPU side: glyphs rasterised per pixel size, wider text at larger sizes,
// a bold face in the same atlas, UTF-8 decoding that survives broken input, and a clear message
// when the font is missing.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backend/gl/FontAtlas.h"

namespace {

TEST(FontAtlasTest, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(FontAtlas::Decode("Gallop"), U"Gallop");
    EXPECT_EQ(FontAtlas::Decode("\xc3\x84pfel \xe2\x80\x94 \xf0\x9f\x90\x8e"), U"Äpfel — 🐎");
    EXPECT_EQ(FontAtlas::Decode("a\xc3"), U"a\uFFFD");                   // cut short at the end
    EXPECT_EQ(FontAtlas::Decode("a\xe2\x28\xa1z"), U"a\uFFFD(\uFFFDz");  // a bad continuation byte
    EXPECT_EQ(FontAtlas::Decode("\xff"), U"\uFFFD");
}

TEST(FontAtlasTest, GlyphsAreRasterisedAtEachSizeAndMeasureAccordingly) {
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    FontAtlas atlas(font, 256);
    const auto& small = atlas.GlyphFor(U'M', 16);
    const auto& large = atlas.GlyphFor(U'M', 48);
    EXPECT_GT(large.height, small.height * 2);
    EXPECT_NEAR(atlas.MeasureLine(U"Gallop", 48) / atlas.MeasureLine(U"Gallop", 16), 3.0, 0.3);
    EXPECT_GT(atlas.MetricsAt(32).lineHeight, 32 * 0.9f);
    EXPECT_EQ(&atlas.GlyphFor(U'M', 16), &small) << "a glyph is rasterised once per size";
    // Glyphs land inside the atlas, clear of the white patch in its corner.
    EXPECT_GE(small.u1, small.u0);
    EXPECT_LE(large.u1, 1.0f);
    EXPECT_LE(large.v1, 1.0f);
    EXPECT_TRUE(large.u0 > atlas.whiteU() * 2 || large.v0 > atlas.whiteV() * 2);
    // Filling the atlas starts it over instead of failing.
    int generation = atlas.generation();
    for (int size = 20; size < 64 && atlas.generation() == generation; ++size)
        for (char32_t c = U'A'; c <= U'Z'; ++c) atlas.GlyphFor(c, size);
    EXPECT_GT(atlas.generation(), generation);
    EXPECT_GT(atlas.GlyphFor(U'Q', 40).width, 0);
}

TEST(FontAtlasTest, BoldGlyphsShareTheAtlasAndStandApartFromRegularOnes) {
    const std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(regular)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    FontAtlas atlas(regular, 256);
    // Until a bold face is loaded, bold text is drawn regular.
    EXPECT_FALSE(atlas.hasBold());
    EXPECT_EQ(atlas.MeasureLine(U"Gallop", 32, true), atlas.MeasureLine(U"Gallop", 32));
    ASSERT_EQ(FontAtlas::DefaultBoldFontPath(), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    atlas.LoadBold(FontAtlas::DefaultBoldFontPath());
    EXPECT_TRUE(atlas.hasBold());
    const auto& plain = atlas.GlyphFor(U'W', 32);
    const auto& bold = atlas.GlyphFor(U'W', 32, true);
    EXPECT_NE(&plain, &bold) << "bold and regular glyphs are kept apart";
    EXPECT_GT(bold.advance, plain.advance);
    EXPECT_GT(atlas.MeasureLine(U"Gallop", 32, true), atlas.MeasureLine(U"Gallop", 32) * 1.05f);
    EXPECT_EQ(&atlas.GlyphFor(U'W', 32, true), &bold) << "a bold glyph is rasterised once";
    // A bold file that is not a font is named; the atlas keeps the face it had.
    try {
        atlas.LoadBold("/nonexistent/Bold.ttf");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/Bold.ttf"), std::string::npos);
    }
    EXPECT_TRUE(atlas.hasBold());
}

TEST(FontAtlasTest, AMissingFontIsNamed) {
    try {
        FontAtlas atlas("/nonexistent/DejaVuSans.ttf");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/DejaVuSans.ttf"), std::string::npos);
    }
}

}  // namespace

/*
 * Exercises the RGBA texture class without a window or graphics device: pictures are built in
 * memory, encoded as PNG, then decoded again from bytes or from a file and compared byte for byte.
 * The refusal tests start from a real encoded PNG and alter or cut its bytes, so that one property
 * at a time is wrong. Expected error texts are matched in part or in full, which makes their
 * wording part of what these tests hold fixed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/media/Texture.h"

namespace {

// A picture whose every pixel differs from its neighbours, alpha included, so a swapped channel,
// a flipped row or a dropped alpha shows.
Texture Pattern(int width, int height) {
    Texture t(width, height);
    auto& p = t.pixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows lie top to bottom without padding, four bytes a pixel. At width 17, pixel (2,
            // 1) starts at byte (17 + 2) * 4 = 76.
            uint8_t* px = &p[(static_cast<size_t>(y) * width + x) * 4];
            // The cast wraps modulo 256: x = 7 gives 259, stored as 3.
            px[0] = static_cast<uint8_t>(x * 37);
            px[1] = static_cast<uint8_t>(y * 53);
            px[2] = static_cast<uint8_t>((x + y) * 11);
            // For the 17x9 picture alpha falls from 255 to 255 - 112 - 8 = 135, so it does not
            // wrap there.
            px[3] = static_cast<uint8_t>(255 - x * 7 - y);
        }
    return t;
}

std::vector<uint8_t> BytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

}  // namespace

TEST(TextureTest, NewTextureIsTransparentBlackRgba) {
    Texture t(3, 2);
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.height(), 2);
    EXPECT_EQ(t.pixels(), std::vector<uint8_t>(3 * 2 * 4, 0));
    // One side below the range and one just past it: both throw instead of being clamped.
    EXPECT_THROW(Texture(-1, 4), std::invalid_argument);
    EXPECT_THROW(Texture(4, Texture::maxSide + 1), std::invalid_argument);
}

TEST(TextureTest, PngRoundTripKeepsEveryPixel) {
    const Texture original = Pattern(17, 9);  // odd sizes catch stride mistakes
    const std::vector<uint8_t> png = original.EncodePNG();
    // A PNG opens with an eight-byte signature whose bytes 1 to 3 spell "PNG"; the size check also
    // keeps the iterators below in range.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");

    std::string error;
    auto decoded = Texture::Decode(png, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width(), 17);
    EXPECT_EQ(decoded->height(), 9);
    EXPECT_EQ(decoded->pixels(), original.pixels());
}

TEST(TextureTest, LoadFileReadsAWrittenPng) {
    const std::string path = testing::TempDir() + "gallop_texture_test.png";
    const Texture original = Pattern(5, 4);
    const std::vector<uint8_t> png = original.EncodePNG();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());

    auto loaded = Texture::LoadFile(path);
    std::remove(path.c_str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixels(), original.pixels());

    std::string error;
    EXPECT_FALSE(Texture::LoadFile(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(TextureTest, DecodeRefusesWhatIsNoUsableImage) {
    // A PNG header claiming 20000x1 pixels: refused for its size before anything is allocated.
    std::vector<uint8_t> huge = Texture(1, 1).EncodePNG();
    // The width follows 8 signature bytes, 4 of chunk length and 4 of chunk type, big-endian:
    // 0x4e20 = 20000. The chunk's checksum is not recomputed, yet the size is the error expected.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x4e, huge[19] = 0x20;  // IHDR width = 20000

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* errorHas;
    } cases[] = {
        {"empty", {}, "no image data"},
        {"text", BytesOf("<html>not found</html>"), "not a PNG or JPEG"},
        {"truncated png",
         [] {
             auto b = Texture(8, 8).EncodePNG();
             b.resize(b.size() / 2);
             return b;
         }(),
         "image"},
        {"oversized", huge, "exceeds 16384"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Texture::Decode(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_FALSE(Texture::Decode(BytesOf("junk")));  // the error text is optional
}

TEST(TextureTest, APixelCapIsCheckedFromTheHeaderBeforeDecoding) {
    // 16384 x 16384 is within the side limit; its 1 GiB of pixels is not within any cap.
    std::vector<uint8_t> claim = Texture(1, 1).EncodePNG();
    // Bytes 16, 17, 20 and 21 are already zero from the 1x1 picture, so both sides become 0x4000 =
    // 16384.
    claim[18] = 0x40, claim[19] = 0, claim[22] = 0x40, claim[23] = 0;
    std::string error;
    EXPECT_FALSE(Texture::Decode(claim, &error));
    EXPECT_EQ(error, "image of 16384x16384 exceeds the cap of 16777216 pixels");
    const auto picture = Texture(40, 30).EncodePNG();
    // 40 * 30 = 1200 pixels: a cap of 1199 refuses and 1200 accepts, so the cap itself is still
    // allowed.
    EXPECT_FALSE(Texture::Decode(picture, 1199, &error));
    EXPECT_EQ(error, "image of 40x30 exceeds the cap of 1199 pixels");
    EXPECT_TRUE(Texture::Decode(picture, 1200));
}

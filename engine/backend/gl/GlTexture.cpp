#include "engine/backend/gl/GlTexture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/backend/gl/Gl.h"
#include "engine/media/Texture.h"

namespace {

// The next smaller mipmap level of an RGBA picture, sampled as the GPU's own mipmap blit samples it:
// each texel is the bilinear sample at its centre, which is the average of four on an even side.
std::vector<uint8_t> HalfLevel(const std::vector<uint8_t>& rgba, int width, int height, int halfWidth,
                               int halfHeight) {
    if (width == 2 * halfWidth && height == 2 * halfHeight) {  // the usual case: four texels each
        std::vector<uint8_t> out(static_cast<size_t>(halfWidth) * halfHeight * 4);
        const size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < halfHeight; ++y) {
            const uint8_t* top = &rgba[static_cast<size_t>(2 * y) * row];
            const uint8_t* bottom = top + row;
            uint8_t* to = &out[static_cast<size_t>(y) * halfWidth * 4];
            for (int i = 0; i < halfWidth * 4; ++i) {
                const int c = (i / 4) * 8 + i % 4;
                to[i] = static_cast<uint8_t>((top[c] + top[c + 4] + bottom[c] + bottom[c + 4] + 2) / 4);
            }
        }
        return out;
    }
    struct Tap {
        int first, second;
        float weight;  // of the second
    };
    auto taps = [](int from, int to) {
        std::vector<Tap> out(static_cast<size_t>(to));
        const float step = static_cast<float>(from) / static_cast<float>(to);
        for (int i = 0; i < to; ++i) {
            float at =
                std::clamp((static_cast<float>(i) + 0.5f) * step - 0.5f, 0.0f, static_cast<float>(from - 1));
            int first = static_cast<int>(at);
            out[static_cast<size_t>(i)] = {first, std::min(first + 1, from - 1),
                                           at - static_cast<float>(first)};
        }
        return out;
    };
    const std::vector<Tap> columns = taps(width, halfWidth), rows = taps(height, halfHeight);
    std::vector<uint8_t> out(static_cast<size_t>(halfWidth) * halfHeight * 4);
    auto texel = [&](int x, int y, int c) {
        return static_cast<float>(rgba[(static_cast<size_t>(y) * width + x) * 4 + c]);
    };
    for (int y = 0; y < halfHeight; ++y) {
        const Tap& r = rows[static_cast<size_t>(y)];
        for (int x = 0; x < halfWidth; ++x) {
            const Tap& k = columns[static_cast<size_t>(x)];
            for (int c = 0; c < 4; ++c) {
                float top =
                    texel(k.first, r.first, c) * (1 - k.weight) + texel(k.second, r.first, c) * k.weight;
                float bottom =
                    texel(k.first, r.second, c) * (1 - k.weight) + texel(k.second, r.second, c) * k.weight;
                out[(static_cast<size_t>(y) * halfWidth + x) * 4 + c] =
                    static_cast<uint8_t>(top * (1 - r.weight) + bottom * r.weight + 0.5f);
            }
        }
    }
    return out;
}

// Uploads the picture and every smaller level, made here: a software GPU makes mipmaps by drawing
// each level (and compiles the program it draws them with first), which cost the start of the game
// a tenth of a second for the first picture and several milliseconds for each one after.
void UploadWithMipmaps(int width, int height, const std::vector<uint8_t>& rgba) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint8_t> level;
    const std::vector<uint8_t>* above = &rgba;
    for (int i = 1; width > 1 || height > 1; ++i) {
        int halfWidth = std::max(1, width / 2), halfHeight = std::max(1, height / 2);
        level = HalfLevel(*above, width, height, halfWidth, halfHeight);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, halfWidth, halfHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
        width = halfWidth, height = halfHeight;
        above = &level;
    }
}

}  // namespace

GlTexture::GlTexture(const Texture& picture, bool repeat)
    : width_(picture.width()), height_(picture.height()), mipmapped_(true) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows go up top row first, so v = 0 is the picture's top edge (UI quads map it that way).
    UploadWithMipmaps(width_, height_, picture.pixels());
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Ground textures cover most of the screen: the nearest mip level halves a software GPU's
    // sampling, and at a grazing angle the seam between levels does not show on noise.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    repeat ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

GlTexture::GlTexture(int width, int height) : width_(width), height_(height) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Glyphs are rasterised at the size they are drawn: sample them pixel for pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTexture::~GlTexture() {
    if (id_) glDeleteTextures(1, &id_);
}

void GlTexture::Update(int x, int y, int width, int height, const unsigned char* rgba) {
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (mipmapped_) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlTexture::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

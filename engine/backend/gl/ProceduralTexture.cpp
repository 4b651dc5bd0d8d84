#include "engine/backend/gl/ProceduralTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/media/Texture.h"

namespace {

constexpr int side = 128;

// Repeatable value noise: a hash of the lattice point, so every picture is the same on every run.
float Hash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Smooth noise that tiles with period `cells` over the picture.
float Noise(float u, float v, int cells) {
    float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [cells](int i, int j) {
        return Hash((i % cells + cells) % cells, (j % cells + cells) % cells);
    };
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
}

template <class Shade>
std::shared_ptr<Texture> Paint(Shade shade) {
    auto t = std::make_shared<Texture>(side, side);
    auto& px = t->pixels();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / side, v = (static_cast<float>(y) + 0.5f) / side;
            float rgb[3];
            shade(u, v, rgb);
            uint8_t* p = &px[static_cast<size_t>(y * side + x) * 4];
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::clamp(rgb[c], 0.0f, 1.0f) * 255 + 0.5f);
            p[3] = 255;
        }
    }
    return t;
}

}  // namespace

std::shared_ptr<Texture> ProceduralTexture::Named(std::string_view name) {
    constexpr float tau = 2 * std::numbers::pi_v<float>;
    // Pictures are near white so the material colour decides the hue; the texture adds the pattern.
    if (name == "track")  // packed dirt: grain, two worn lanes, and hoof prints along them
        return Paint([](float u, float v, float* c) {
            float grain = Noise(u, v, 16) * 0.55f + Noise(u, v, 64) * 0.45f;
            float lanes = 0.5f + 0.5f * std::cos((u - 0.5f) * tau * 2);  // worn where horses run
            float s = 0.8f + 0.16f * grain - 0.05f * lanes;
            // Prints: a crescent in each cell of a staggered grid, nudged by the noise.
            float gu = u * 6, gv = v * 8;
            int cu = static_cast<int>(gu), cv = static_cast<int>(gv);
            float jitter = Hash(cu, cv);
            float du = gu - static_cast<float>(cu) - 0.5f - (jitter - 0.5f) * 0.4f;
            float dv = gv - static_cast<float>(cv) - 0.5f - (Hash(cv, cu) - 0.5f) * 0.4f;
            float r = std::sqrt(du * du + dv * dv * 1.4f);
            bool print = jitter > 0.35f && r > 0.13f && r < 0.21f && dv > -0.08f;
            if (print) s *= 0.74f;
            c[0] = s, c[1] = s * 0.95f, c[2] = s * 0.88f;
        });
    if (name == "water")  // crests across the stream, which the scrolling offset moves along
        return Paint([](float u, float v, float* c) {
            float wave = std::sin((v + 0.08f * std::sin(u * tau * 2)) * tau * 4);
            float ripple = Noise(u, v, 8);
            float s = 0.72f + 0.12f * wave + 0.12f * ripple;
            float crest = wave > 0.85f ? 0.2f : 0.0f;
            c[0] = s + crest, c[1] = s + crest, c[2] = std::min(1.0f, s + 0.1f) + crest;
        });
    if (name == "grass")
        return Paint([](float u, float v, float* c) {
            float n = Noise(u, v, 8) * 0.5f + Noise(u, v, 32) * 0.5f;
            float s = 0.8f + 0.2f * n;
            c[0] = s * 0.95f, c[1] = s, c[2] = s * 0.9f;
        });
    if (name == "sand")
        return Paint([](float u, float v, float* c) {
            float s = 0.85f + 0.15f * Noise(u, v, 32);
            c[0] = s, c[1] = s * 0.97f, c[2] = s * 0.92f;
        });
    if (name == "wood")  // planks along u
        return Paint([](float u, float v, float* c) {
            float plank = std::fmod(v * 4, 1.0f);
            float seam = plank < 0.06f ? 0.55f : 1.0f;
            float s = (0.78f + 0.18f * Noise(u * 0.25f, v, 16)) * seam;
            c[0] = s, c[1] = s * 0.92f, c[2] = s * 0.85f;
        });
    if (name == "clouds")  // cloud cover in red (the sky's cut-off makes the shapes), three octaves
        return Paint([](float u, float v, float* c) {
            float n = Noise(u, v, 8) * 0.55f + Noise(u, v, 16) * 0.3f + Noise(u, v, 32) * 0.15f;
            c[0] = c[1] = c[2] = n;
        });
    if (name == "checker")  // the start and finish lines
        return Paint([](float u, float v, float* c) {
            bool dark = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 == 1;
            float s = dark ? 0.08f : 1.0f;
            c[0] = c[1] = c[2] = s;
        });
    return nullptr;
}

// gallop-make-creatives: paints the house-ad pictures of the sample remote document, so the bundled
// config server has real icons and feature pictures to serve without shipping binary art.
//
//   gallop-make-creatives OUTDIR   ->  OUTDIR/<game>/icon.png (256x256), OUTDIR/<game>/feature.png
//   (1920x1080)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "engine/media/Texture.h"

namespace {

struct Colour {
    float r, g, b;
};

Colour Mix(Colour a, Colour b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Coverage of a shape whose signed distance (negative inside) is d, over one pixel of size px.
float Cover(float d, float px) {
    return std::clamp(0.5f - d / px, 0.0f, 1.0f);
}

// A point of the picture, in units of the picture's height: u across (0..aspect), v down (0..1).
struct Spot {
    float u, v, aspect, px;
};

using Painter = std::function<Colour(const Spot&)>;

float Circle(const Spot& s, float cu, float cv, float radius) {
    return std::hypot(s.u - cu, s.v - cv) - radius;
}

float Box(const Spot& s, float left, float top, float right, float bottom) {
    const float du = std::max(left - s.u, s.u - right), dv = std::max(top - s.v, s.v - bottom);
    return std::max(du, dv);
}

// Sun over rolling dunes, warm oranges.
Colour DesertRally(const Spot& s) {
    Colour c = Mix({0.96f, 0.45f, 0.22f}, {1.0f, 0.86f, 0.58f}, s.v / 0.7f);
    const float sunU = s.aspect * 0.68f, sunV = 0.36f;
    const float glow = std::max(0.0f, 1.0f - std::hypot(s.u - sunU, s.v - sunV) / 0.45f);
    c = Mix(c, {1.0f, 0.93f, 0.7f}, glow * glow * 0.6f);
    c = Mix(c, {1.0f, 0.97f, 0.82f}, Cover(Circle(s, sunU, sunV, 0.15f), s.px));
    const Colour sand[] = {{0.94f, 0.7f, 0.4f}, {0.86f, 0.55f, 0.28f}, {0.7f, 0.4f, 0.2f}};
    for (int layer = 0; layer < 3; ++layer) {
        const float base = 0.62f + 0.12f * layer, amp = 0.05f - 0.01f * layer;
        const float ridge = base - amp * std::sin(s.u * (5.0f + 2.0f * layer) + 1.7f * layer);
        c = Mix(c, sand[layer], Cover(ridge - s.v, s.px));
    }
    return c;
}

// Grass-topped rocks floating among clouds, cool blues and greens.
Colour SkyIslands(const Spot& s) {
    Colour c = Mix({0.2f, 0.48f, 0.92f}, {0.78f, 0.92f, 1.0f}, s.v);
    // Clouds: puffs cut flat along their base.
    const struct { float u, v, base; } clouds[] = {{0.18f, 0.2f, 0.25f}, {0.7f, 0.84f, 0.89f}};
    for (const auto& cloud : clouds) {
        const float cu = cloud.u * s.aspect;
        const float puffs = std::min(
            {Circle(s, cu - 0.1f, cloud.v + 0.02f, 0.06f), Circle(s, cu, cloud.v - 0.01f, 0.09f),
             Circle(s, cu + 0.1f, cloud.v + 0.015f, 0.07f), Circle(s, cu + 0.18f, cloud.v + 0.04f, 0.045f)});
        c = Mix(c, {1.0f, 1.0f, 1.0f}, 0.9f * Cover(std::max(puffs, s.v - cloud.base), s.px));
    }
    const struct {
        float u, v, halfWidth, depth;
    } islands[] = {{0.3f, 0.52f, 0.2f, 0.3f}, {0.72f, 0.34f, 0.13f, 0.2f}, {0.9f, 0.5f, 0.08f, 0.13f}};
    for (const auto& island : islands) {
        const float cu = island.u * s.aspect, w = island.halfWidth;
        // The rock: a downward wedge under the top surface.
        const float t = (s.v - island.v) / island.depth;
        const float wedge =
            std::max({std::abs(s.u - cu) - w * (1.0f - t), island.v - s.v, s.v - island.v - island.depth});
        c = Mix(c, Mix({0.55f, 0.38f, 0.25f}, {0.35f, 0.24f, 0.17f}, t), Cover(wedge, s.px));
        // The meadow: a flat ellipse on top.
        const float e = std::hypot((s.u - cu) / w, (s.v - island.v) / 0.035f) - 1.0f;
        c = Mix(c, {0.36f, 0.74f, 0.3f}, Cover(e * 0.035f, s.px));
    }
    return c;
}

// Cranes, containers and a ship at dusk, purples and sea blues.
Colour HarbourTycoon(const Spot& s) {
    const float horizon = 0.6f;
    Colour c = s.v < horizon
                   ? Mix({0.3f, 0.22f, 0.5f}, {0.98f, 0.6f, 0.45f}, s.v / horizon)
                   : Mix({0.12f, 0.32f, 0.52f}, {0.04f, 0.13f, 0.28f}, (s.v - horizon) / (1 - horizon));
    if (s.v > horizon)
        c = Mix(c, {0.4f, 0.6f, 0.8f}, 0.15f * std::max(0.0f, std::sin(s.v * 180.0f + s.u * 6.0f)));
    const float a = s.aspect;
    // The quay and its crane.
    c = Mix(c, {0.25f, 0.25f, 0.3f}, Cover(Box(s, 0.0f, horizon - 0.02f, a * 0.55f, horizon + 0.05f), s.px));
    c = Mix(c, {0.98f, 0.78f, 0.2f},
            Cover(Box(s, a * 0.12f, 0.18f, a * 0.12f + 0.025f, horizon - 0.02f), s.px));
    c = Mix(c, {0.98f, 0.78f, 0.2f}, Cover(Box(s, a * 0.05f, 0.18f, a * 0.42f, 0.205f), s.px));
    c = Mix(c, {0.15f, 0.15f, 0.15f}, Cover(Box(s, a * 0.36f, 0.205f, a * 0.36f + 0.004f, 0.33f), s.px));
    // Containers stacked on the quay.
    const Colour boxes[] = {
        {0.85f, 0.25f, 0.2f}, {0.2f, 0.45f, 0.8f}, {0.95f, 0.65f, 0.15f}, {0.2f, 0.65f, 0.4f}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4 - row; ++col) {
            const float left = a * 0.2f + col * 0.11f + row * 0.055f, bottom = horizon - 0.02f - row * 0.06f;
            c = Mix(c, boxes[(row * 3 + col) % 4],
                    Cover(Box(s, left, bottom - 0.055f, left + 0.1f, bottom), s.px));
        }
    // A ship coming in: hull and bridge.
    const float hullTop = horizon + 0.06f, hullBottom = horizon + 0.14f, bow = a * 0.95f, stern = a * 0.6f;
    const float slant = (s.v - hullTop) / (hullBottom - hullTop) * 0.05f;
    c = Mix(c, {0.12f, 0.12f, 0.16f}, Cover(Box(s, stern, hullTop, bow - slant, hullBottom), s.px));
    c = Mix(c, {0.92f, 0.92f, 0.95f},
            Cover(Box(s, stern + 0.02f, hullTop - 0.08f, stern + 0.12f, hullTop), s.px));
    return c;
}

Texture Paint(const Painter& painter, int width, int height, bool roundCorners) {
    Texture t(width, height);
    const float aspect = static_cast<float>(width) / height, px = 1.0f / height;
    const float corner = 0.18f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Spot s{(x + 0.5f) * px, (y + 0.5f) * px, aspect, px};
            const Colour c = painter(s);
            float alpha = 1.0f;
            if (roundCorners) {  // an app icon's rounded square
                const float du = std::max(0.0f, std::abs(s.u - aspect / 2) - (aspect / 2 - corner));
                const float dv = std::max(0.0f, std::abs(s.v - 0.5f) - (0.5f - corner));
                alpha = Cover(std::hypot(du, dv) - corner, px);
            }
            uint8_t* out = &t.pixels()[(static_cast<size_t>(y) * width + x) * 4];
            out[0] = static_cast<uint8_t>(std::lround(c.r * 255));
            out[1] = static_cast<uint8_t>(std::lround(c.g * 255));
            out[2] = static_cast<uint8_t>(std::lround(c.b * 255));
            out[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    return t;
}

bool WritePng(const std::filesystem::path& path, const Texture& picture) {
    const std::vector<uint8_t> png = picture.EncodePNG();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (png.empty() || !out) {
        std::fprintf(stderr, "gallop-make-creatives: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: gallop-make-creatives OUTDIR\n", stderr);
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    // The folder names are the ones the sample gameMeta.json points at.
    const struct {
        const char* folder;
        Painter painter;
    } games[] = {
        {"desert-rally", DesertRally}, {"sky-islands", SkyIslands}, {"harbour-tycoon", HarbourTycoon}};
    // One thread per game: painting and encoding the large pictures is most of a fresh build's wait here.
    std::vector<std::future<bool>> painted;
    for (const auto& game : games) {
        const std::filesystem::path folder = outDir / game.folder;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            std::fprintf(stderr, "gallop-make-creatives: cannot create %s: %s\n", folder.c_str(),
                         error.message().c_str());
            return 1;
        }
        painted.push_back(std::async(std::launch::async, [folder, painter = game.painter] {
            return WritePng(folder / "icon.png", Paint(painter, 256, 256, true)) &&
                   WritePng(folder / "feature.png", Paint(painter, 1920, 1080, false));
        }));
    }
    bool ok = true;
    for (auto& result : painted) ok = result.get() && ok;
    return ok ? 0 : 1;
}

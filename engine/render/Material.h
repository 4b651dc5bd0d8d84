#pragma once
// How a mesh looks: a colour, optionally a texture tiled `textureScale` times and shifted by
// `textureOffset` (in texture widths; the scrolling-texture behaviour moves it every frame), and
// `gloss`, how strongly it catches the sun (0 matt, 1 polished metal: a highlight and a glint).
// In scene files: "material": { "color": [r,g,b], "texture": "textures/water.png",
// "textureScale": [4, 4], "textureOffset": [0, 0], "gloss": 0 } (every key optional).

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/Vector.h"

struct Material {
    Color color{1, 1, 1, 1};
    std::string texture;  // asset path under assets/, empty for colour only
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{0, 0};
    float gloss = 0;
};

template <>
struct FieldCodec<Material> {
    static void Read(Material& out, const nlohmann::ordered_json& v, LoadContext& ctx);
};

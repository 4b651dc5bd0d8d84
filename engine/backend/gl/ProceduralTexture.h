#pragma once
// Pictures made in code for the materials that scroll or repeat (the track, water, grass, the
// chequered start and finish lines), so the game ships no texture files it did not draw itself.

#include <memory>
#include <string_view>

class Texture;

class ProceduralTexture {
public:
    // The picture called `name` ("track", "water", "grass", "checker", "wood", "sand"); null for others.
    static std::shared_ptr<Texture> Named(std::string_view name);
};

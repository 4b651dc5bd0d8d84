#pragma once
// What the renderer made of the scenes' names, kept for the run: meshes by name (built-in shapes,
// mesh files under assets/meshes/, glTF models under assets/models/), textures by asset path, and GPU copies
// of run-time pictures (RawImage textures), dropped once the picture is gone.
//
// A texture path whose file does not exist but whose stem names a picture made in code
// ("textures/water.png" -> "water") gets that picture, so scenes can name the track or water
// texture without the game shipping the file. Anything else missing is reported once and drawn
// without a texture.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/backend/gl/MeshData.h"

class GlTexture;
class Texture;

class RenderAssets {
public:
    RenderAssets();
    ~RenderAssets();

    const MeshData* Mesh(const std::string& name);           // null when it cannot be had (reported once)
    const GlTexture* WorldTexture(const std::string& path);  // repeating; null for "" or missing
    const GlTexture* UiTexture(const std::string& path);     // clamped; null for "" or missing
    const GlTexture* Picture(const std::shared_ptr<Texture>& picture);  // a RawImage's texture

    // Frees GPU copies of pictures nobody holds any more.
    void Collect();

private:
    std::shared_ptr<Texture> LoadPicture(const std::string& path);
    struct PictureEntry {
        std::weak_ptr<Texture> source;
        std::unique_ptr<GlTexture> texture;
    };
    std::unordered_map<std::string, std::unique_ptr<MeshData>> meshes_;
    std::unordered_map<std::string, std::unique_ptr<GlTexture>> worldTextures_, uiTextures_;
    std::map<const Texture*, PictureEntry> pictures_;
};

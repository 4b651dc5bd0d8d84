#pragma once
// What the renderer made of the scenes' names, kept for the run: meshes by name (built-in shapes,
// mesh files under assets/meshes/, glTF models under assets/models/ with their far versions where a
// model has one), textures by asset path, and GPU copies of run-time pictures (RawImage textures),
// dropped once the picture is gone. A picture rewritten in place (a video's frames) keeps its GPU
// texture, which is uploaded again when its revision moves on.
//
// A texture path whose file does not exist but whose stem names a picture made in code
// ("textures/water.png" -> "water") gets that picture, so scenes can name the track or water
// texture without the game shipping the file. Anything else missing is reported once and drawn
// without a texture.

#include <cstdint>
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

    // Since the renderer was made: GPU textures made for run-time pictures, and re-uploads of
    // pictures that changed in place.
    int picturesMade() const { return picturesMade_; }
    int picturesUpdated() const { return picturesUpdated_; }

    // Frees GPU copies of pictures nobody holds any more.
    void Collect();

private:
    std::shared_ptr<Texture> LoadPicture(const std::string& path);
    const MeshData* FarVersion(const std::string& name);  // "models/X.far.glb" beside "models/X.glb"
    struct PictureEntry {
        std::weak_ptr<Texture> source;
        std::unique_ptr<GlTexture> texture;
        uint64_t revision = 0;  // of the picture when last uploaded
    };
    std::unordered_map<std::string, std::unique_ptr<MeshData>> meshes_;
    std::unordered_map<std::string, std::unique_ptr<GlTexture>> worldTextures_, uiTextures_;
    std::map<const Texture*, PictureEntry> pictures_;
    int picturesMade_ = 0, picturesUpdated_ = 0;
};

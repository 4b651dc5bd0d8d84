/*
 * Turns names and paths into meshes and GPU textures, and remembers the outcome so that later
 * requests are plain lookups. A mesh name is tried as a built-in shape first, then loaded as a
 * model or a mesh file; a picture path is tried on disk before the pictures made in code. Failures
 * are stored as null entries. Results are handed out as raw pointers whose objects the maps own,
 * so they last no longer than their entries.
 */
#include "engine/backend/gl/RenderAssets.h"

#include <filesystem>
#include <glm/common.hpp>
#include <stdexcept>

#include "engine/backend/gl/GlTexture.h"
#include "engine/backend/gl/MeshFile.h"
#include "engine/backend/gl/PrimitiveMesh.h"
#include "engine/backend/gl/ProceduralTexture.h"
#include "engine/io/Log.h"
#include "engine/media/Texture.h"
#include "engine/platform/Assets.h"
#include "engine/render/ModelFile.h"

namespace {

// A glTF model in the renderer's layout; a skinned one keeps the parsed model for its own draw.
MeshData FromModel(const std::string& path) {
    auto model = std::make_shared<ModelData>(ModelFile::Load(path));
    MeshData m;
    m.indices = model->indices;
    m.vertices.reserve(model->vertices.size());
    for (const ModelVertex& v : model->vertices) {
        // Adding 0.5 before the cut to bytes rounds to nearest: 0.5 becomes 128.0 and is stored as
        // 128. The clamp comes first because 1.2 would give 306.5, which no byte holds.
        glm::vec4 c = glm::clamp(v.color, 0.0f, 1.0f) * 255.0f + 0.5f;
        m.vertices.push_back({v.position, v.normal, {0, 0}, glm::u8vec4(c)});
    }
    if (model->skinned()) m.skin = std::move(model);
    return m;
}

}  // namespace

RenderAssets::RenderAssets() = default;
RenderAssets::~RenderAssets() = default;

const MeshData* RenderAssets::Mesh(const std::string& name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second.get();
    std::unique_ptr<MeshData> mesh;
    if (auto shape = PrimitiveMesh::Named(name)) {
        mesh = std::make_unique<MeshData>(std::move(*shape));
    } else {
        try {
            mesh = std::make_unique<MeshData>(ModelFile::IsModelName(name)
                                                  ? FromModel(Assets::PathOf(name))
                                                  : MeshFile::Load(Assets::PathOf(name)));
        } catch (const std::exception& e) {
            Log::Warning(std::string("renderer: mesh ") + name + " left out: " + e.what());
        }
    }
    // A failed load is stored as null too, so the next request neither retries nor warns again.
    // The raw pointer is taken before FarVersion, which may insert into this map: a rehash moves
    // the entries but not the heap objects they own.
    MeshData* made = meshes_.emplace(name, std::move(mesh)).first->second.get();
    if (made && !made->skin && ModelFile::IsModelName(name)) made->far = FarVersion(name);
    return made;
}

const MeshData* RenderAssets::FarVersion(const std::string& name) {
    auto dot = name.rfind('.');
    std::string stem = name.substr(0, dot);
    if (stem.ends_with(".far")) return nullptr;  // a far version has none of its own
    std::string far = stem + ".far" + name.substr(dot);
    if (!std::filesystem::exists(Assets::PathOf(far))) return nullptr;  // a model need not have one
    return Mesh(far);
}

// A file that exists but cannot be read gives null; the pictures made in code stand in for absent
// files alone.
std::shared_ptr<Texture> RenderAssets::LoadPicture(const std::string& path) {
    std::string file = Assets::PathOf(path);
    if (std::filesystem::exists(file)) {
        std::string error;
        if (auto picture = Texture::LoadFile(file, &error)) return picture;
        Log::Warning("renderer: texture " + path + " left out: " + error);
        return nullptr;
    }
    if (auto made = ProceduralTexture::Named(std::filesystem::path(path).stem().string())) return made;
    Log::Warning("renderer: texture " + path + " left out: no such file");
    return nullptr;
}

const GlTexture* RenderAssets::WorldTexture(const std::string& path) {
    if (path.empty()) return nullptr;
    // A new path starts as a null entry and stays so if loading fails, which makes later calls
    // return null without touching the disk.
    auto [it, added] = worldTextures_.try_emplace(path);
    if (added)
        if (auto picture = LoadPicture(path)) it->second = std::make_unique<GlTexture>(*picture, true);
    return it->second.get();
}

const GlTexture* RenderAssets::UiTexture(const std::string& path) {
    if (path.empty()) return nullptr;
    auto [it, added] = uiTextures_.try_emplace(path);
    if (added)
        if (auto picture = LoadPicture(path)) it->second = std::make_unique<GlTexture>(*picture, false);
    return it->second.get();
}

const GlTexture* RenderAssets::Picture(const std::shared_ptr<Texture>& picture) {
    if (!picture || picture->width() == 0 || picture->height() == 0) return nullptr;
    // The picture's address finds the entry, and a first request creates an empty one. Two
    // pointers share an owner when neither is ordered before the other; this works even after the
    // source has expired.
    PictureEntry& e = pictures_[picture.get()];
    // The same address may come back for a new picture after the old one died: compare owners.
    if (!e.texture || e.source.owner_before(picture) || picture.owner_before(e.source)) {
        e.source = picture;
        e.texture = std::make_unique<GlTexture>(*picture, false);
        e.revision = picture->revision();
        ++picturesMade_;
    } else if (e.revision != picture->revision()) {
        e.texture->Update(0, 0, picture->width(), picture->height(), picture->pixels().data());
        e.revision = picture->revision();
        ++picturesUpdated_;
    }
    return e.texture.get();
}

void RenderAssets::Collect() {
    // The entries hold weak references, so the cache never keeps a picture alive. Erasing one
    // destroys its texture, and pointers Picture returned for it must not be used afterwards.
    std::erase_if(pictures_, [](auto& kv) { return kv.second.source.expired(); });
}

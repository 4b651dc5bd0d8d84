/*
 * Tells a missing picture from a broken one: null lets a caller keep the picture it has, while
 * bytes that do not decode are logged and replace it with a blank texture.
 */
#include "ads/CreativePicture.h"

#include "engine/io/File.h"
#include "engine/io/Log.h"
#include "engine/media/Texture.h"
#include "remoteconfig/CreativeFiles.h"

std::shared_ptr<Texture> LoadCreativePicture(const std::optional<std::string>& stored, int width,
                                             int height) {
    if (!stored) return nullptr;
    std::optional<std::string> path = ResolveStoredCreativePath(*stored);
    if (!path || !File::Exists(*path)) return nullptr;
    std::string error;
    if (std::shared_ptr<Texture> picture = Texture::LoadFile(*path, &error)) return picture;
    Log::Warning("House ad picture " + QuotedFileName(*path) + " does not decode: " + error);
    return std::make_shared<Texture>(width, height);
}

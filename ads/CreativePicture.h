#pragma once
// Loads a house-ad picture from a stored creative path, resolved only inside the data folder.

#include <memory>
#include <optional>
#include <string>

class Texture;

// The picture at `stored` as a new texture, or null when no file is there (or the path leads out of
// the data folder). Bytes that do not decode give a blank texture of width x height, the way the
// engine's decode-into-texture leaves it.
std::shared_ptr<Texture> LoadCreativePicture(const std::optional<std::string>& stored, int width, int height);

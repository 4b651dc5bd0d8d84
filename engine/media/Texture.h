#pragma once
// An RGBA8 picture in memory: decoded creatives, generated pictures, the source of GPU textures.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

class Texture {
public:
    static constexpr int maxSide = 16384;  // larger pictures are refused, whatever their file says
    // Decode's default cap on width x height (64 MiB of RGBA); callers that know what a picture is
    // for pass a tighter one.
    static constexpr int64_t maxPixels = int64_t{4096} * 4096;

    Texture(int width, int height);  // all pixels transparent black; throws on a negative or oversized side

    int width() const { return width_; }                            // pixels per row
    int height() const { return height_; }                          // rows
    std::vector<uint8_t>& pixels() { return pixels_; }              // RGBA rows, top row first
    const std::vector<uint8_t>& pixels() const { return pixels_; }  // RGBA rows, top row first
    // Counts rewrites of the pixels in place: whoever changes a picture that may be on screen (a video
    // frame into the same picture) calls Changed(), and the renderer uploads it again.
    uint64_t revision() const { return revision_; }
    void Changed() { ++revision_; }

    // Decodes PNG or JPEG bytes to RGBA; null (and the reason in *error) for anything else.
    static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
    // The same with a cap on width x height, checked from the file's header before anything is
    // decoded, so a small file declaring a huge picture costs neither time nor memory.
    static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, int64_t pixelCap,
                                           std::string* error = nullptr);
    // Reads and decodes an image file; null (and the reason in *error) when unreadable or not an image.
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& path, std::string* error = nullptr);
    // The picture as PNG file bytes; empty if the encoder fails.
    std::vector<uint8_t> EncodePNG() const;

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t revision_ = 0;
};

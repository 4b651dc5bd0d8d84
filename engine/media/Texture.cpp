/*
 * Turns PNG or JPEG bytes into RGBA8 pixels and pixels back into PNG bytes. LoadFile reads a whole
 * file into memory and passes it to Decode, whose short form adds the default cap. Decode tests
 * cheap facts first (length, header, sides, area) and only then lets stb_image allocate. Its
 * refusals come back as a null pointer with an optional message, while the constructor throws.
 */
#include "engine/media/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <stdexcept>

Texture::Texture(int width, int height) : width_(width), height_(height) {
    // Tested before the pixels are allocated. Zero is a legal side and gives an empty pixel array.
    if (width < 0 || height < 0 || width > maxSide || height > maxSide)
        throw std::invalid_argument("texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is outside 0.." + std::to_string(maxSide));
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

std::shared_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes, std::string* error) {
    return Decode(bytes, maxPixels, error);
}

std::shared_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes, int64_t pixelCap,
                                         std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return std::shared_ptr<Texture>();
    };
    if (bytes.empty()) return fail("no image data");
    // stb_image takes the length as an int, so the cast below needs this bound.
    if (bytes.size() > INT_MAX) return fail("image data larger than 2 GiB");
    const int length = static_cast<int>(bytes.size());

    // Ask for the size first, so a tiny file claiming a huge picture costs no allocation.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels))
        return fail(std::string("not a PNG or JPEG image (") + stbi_failure_reason() + ")");
    if (w > maxSide || h > maxSide)
        return fail("image of " + std::to_string(w) + "x" + std::to_string(h) + " exceeds " +
                    std::to_string(maxSide) + " pixels a side");
    // Both sides can pass and the area still fail: 8192x4096 is 33,554,432 pixels, twice the
    // default cap of 16,777,216.
    if (int64_t{w} * h > pixelCap)
        return fail("image of " + std::to_string(w) + "x" + std::to_string(h) + " exceeds the cap of " +
                    std::to_string(pixelCap) + " pixels");

    // The final 4 forces RGBA output whatever the file holds, so the buffer matches the texture's
    // size; `channels` receives the file's own count.
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!decoded) return fail(std::string("cannot decode image (") + stbi_failure_reason() + ")");
    auto texture = std::make_shared<Texture>(w, h);
    std::copy(decoded, decoded + texture->pixels_.size(), texture->pixels_.begin());
    stbi_image_free(decoded);
    return texture;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return nullptr;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string why;
    // Decode knows no file name, so its reason is caught here and prefixed with the path.
    auto texture = Decode(bytes, &why);
    if (!texture && error) *error = path.string() + ": " + why;
    return texture;
}

std::vector<uint8_t> Texture::EncodePNG() const {
    std::vector<uint8_t> out;
    // Captures nothing, so it converts to the C callback stb expects; the vector travels through
    // `context`. Appending lets the output arrive in several pieces.
    auto append = [](void* context, void* data, int size) {
        auto* sink = static_cast<std::vector<uint8_t>*>(context);
        auto* first = static_cast<const uint8_t*>(data);
        sink->insert(sink->end(), first, first + size);
    };
    if (!stbi_write_png_to_func(append, &out, width_, height_, 4, pixels_.data(), width_ * 4)) out.clear();
    return out;
}

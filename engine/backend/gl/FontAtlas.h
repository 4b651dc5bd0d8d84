#pragma once
// Glyphs of one TrueType font rasterised with stb_truetype at the pixel sizes the UI asks for, packed
// into one RGBA texture (white with the glyph's coverage as alpha). Text is crisp at any window size
// because each size is rasterised for itself, never scaled. The atlas also keeps a white patch, so
// plain panels and text share one texture and one draw call. A second, bold face (LoadBold) shares
// the same atlas, so bold titles over regular labels still draw in one call.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class GlTexture;

class FontAtlas {
public:
    struct Glyph {
        float u0, v0, u1, v1;  // in the atlas, v = 0 at the top
        int width, height;     // bitmap pixels
        int xOffset, yOffset;  // from the pen on the baseline to the bitmap's top-left (y down)
        float advance;         // pen movement, pixels
    };
    struct Metrics {
        float ascent, descent, lineHeight;  // pixels at a size; descent is negative
    };

    // Reads the font file; throws std::runtime_error naming it when it is missing or not a font.
    explicit FontAtlas(const std::string& fontPath, int side = 1024);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The game's font: DejaVu Sans from fonts-dejavu-core; throws with the package's name if missing.
    static std::string DefaultFontPath();
    // Its bold weight from the same package, beside the regular file ("" when there is none).
    static std::string DefaultBoldFontPath();

    // The face bold text uses; until then (or when it cannot be read) bold text is regular. Throws
    // std::runtime_error naming a file that is not a font.
    void LoadBold(const std::string& fontPath);
    bool hasBold() const;

    const Glyph& GlyphFor(char32_t codepoint, int pixelSize, bool bold = false);  // rasterised on first use
    Metrics MetricsAt(int pixelSize, bool bold = false) const;
    float Kerning(char32_t left, char32_t right, int pixelSize, bool bold = false) const;
    float MeasureLine(std::u32string_view line, int pixelSize, bool bold = false);  // pen advance of one line

    float whiteU() const { return whiteU_; }  // a texel of the white patch
    float whiteV() const { return whiteV_; }
    // Uploads glyphs added since the last call; the texture is valid after this.
    const GlTexture& Texture();
    // Bumped when the atlas was full and started again; quads made before it are stale.
    int generation() const { return generation_; }

    static std::u32string Decode(std::string_view utf8);             // invalid bytes become U+FFFD
    static void Decode(std::string_view utf8, std::u32string& out);  // into a reused buffer

private:
    void Clear();
    struct Face;
    const Face& FaceFor(bool bold) const;
    std::unique_ptr<Face> regular_, bold_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<uint8_t> pixels_;  // RGBA, side x side
    int side_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyTop_ = 0, dirtyBottom_ = 0;  // rows to upload, [top, bottom)
    float whiteU_ = 0, whiteV_ = 0;
    int generation_ = 0;
    std::unique_ptr<GlTexture> texture_;
};

/*
 * Bakes glyphs on demand into a pixel buffer in main memory and copies changed rows to a GL
 * texture later. A request goes through GlyphFor, which answers from the cache or rasterises the
 * glyph onto the current shelf, a row filled from left to right. Texture then uploads the rows
 * touched since its last call, so it has to come after the glyph requests of a draw. When the
 * shelves run out, Clear empties buffer and cache and raises the generation, which tells holders
 * of older texture coordinates to build them again.
 */
#include "engine/backend/gl/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/backend/gl/GlTexture.h"
#include "engine/io/File.h"

struct FontAtlas::Face {
    // stbtt_fontinfo points into these bytes instead of copying them, so they must stay unchanged
    // for as long as `info` is used.
    std::vector<uint8_t> file;
    stbtt_fontinfo info{};

    explicit Face(const std::string& path) {
        if (!File::Exists(path)) throw std::runtime_error("font " + path + " is missing");
        file = File::ReadAllBytes(path);
        int offset = stbtt_GetFontOffsetForIndex(file.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&info, file.data(), offset))
            throw std::runtime_error("font " + path + " is not a TrueType font");
    }
    float ScaleAt(int pixelSize) const {
        // The size is that of the em square, not the height from ascent to descent.
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    }
};

namespace {

constexpr int padding = 1;    // keeps linear neighbours of one glyph out of the next
constexpr int whiteSide = 4;  // the white patch in the top-left corner

// Bold sits in bit 63, the size from bit 32 up, the code point in the low 32 bits: a regular 'A'
// at size 20 gives 0x1400000041.
uint64_t Key(char32_t c, int size, bool bold) {
    return (static_cast<uint64_t>(bold) << 63) | (static_cast<uint64_t>(size) << 32) | c;
}

}  // namespace

std::string FontAtlas::DefaultFontPath() {
    // A non-empty GALLOP_FONT wins and is not checked here; a wrong path shows up when Face opens
    // it.
    if (const char* path = std::getenv("GALLOP_FONT"); path && *path) return path;
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(path))
        throw std::runtime_error(std::string("font ") + path +
                                 " is missing: install the Debian package fonts-dejavu-core (make deps)");
    return path;
}

std::string FontAtlas::DefaultBoldFontPath() {
    std::filesystem::path regular = DefaultFontPath();
    // DejaVuSans.ttf becomes DejaVuSans-Bold.ttf in the same directory, and a font set through
    // GALLOP_FONT is treated the same way.
    std::filesystem::path bold =
        regular.parent_path() / (regular.stem().string() + "-Bold" + regular.extension().string());
    return std::filesystem::exists(bold) ? bold.string() : "";
}

FontAtlas::FontAtlas(const std::string& fontPath, int side)
    : regular_(std::make_unique<Face>(fontPath)), side_(side) {
    pixels_.assign(static_cast<size_t>(side) * side * 4, 0);
    Clear();
}

FontAtlas::~FontAtlas() = default;

void FontAtlas::LoadBold(const std::string& fontPath) {
    bold_ = std::make_unique<Face>(fontPath);
    Clear();  // glyphs asked for as bold so far were regular ones
}

bool FontAtlas::hasBold() const {
    return bold_ != nullptr;
}

const FontAtlas::Face& FontAtlas::FaceFor(bool bold) const {
    return bold && bold_ ? *bold_ : *regular_;
}

void FontAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    for (int y = 0; y < whiteSide; ++y)
        std::fill_n(&pixels_[static_cast<size_t>(y) * side_ * 4], whiteSide * 4, 255);
    // The middle of the patch, 2 texels in from both edges, so linear filtering there reads white
    // texels alone.
    whiteU_ = (whiteSide / 2.0f) / static_cast<float>(side_);
    whiteV_ = whiteU_;
    glyphs_.clear();
    // Glyphs start to the right of the patch, at x = 5. The shelf counts as 4 high already, so the
    // next one begins below the patch even if the glyphs beside it are lower.
    shelfX_ = whiteSide + padding;
    shelfY_ = 0;
    shelfHeight_ = whiteSide;
    dirtyTop_ = 0;
    dirtyBottom_ = side_;
    ++generation_;
}

FontAtlas::Metrics FontAtlas::MetricsAt(int pixelSize, bool bold) const {
    const Face& face = FaceFor(bold);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
    float s = face.ScaleAt(pixelSize);
    // Descent is negative, so subtracting it adds its depth: ascent 1900, descent -500 and gap 0
    // make a line of 2400 font units before scaling.
    return {ascent * s, descent * s, (ascent - descent + gap) * s};
}

float FontAtlas::Kerning(char32_t left, char32_t right, int pixelSize, bool bold) const {
    const Face& face = FaceFor(bold);
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&face.info, static_cast<int>(left), static_cast<int>(right))) *
           face.ScaleAt(pixelSize);
}

// The reference survives later additions, as unordered_map keeps its elements in place, but ends
// with the next Clear, which a later call may trigger.
const FontAtlas::Glyph& FontAtlas::GlyphFor(char32_t codepoint, int pixelSize, bool bold) {
    // A glyph may take at most a quarter of the side, 256 pixels in an atlas of 1024.
    pixelSize = std::clamp(pixelSize, 1, side_ / 4);
    // Without a bold face the request takes the regular key, so the same picture is not baked
    // twice.
    bold = bold && bold_;
    if (auto it = glyphs_.find(Key(codepoint, pixelSize, bold)); it != glyphs_.end()) return it->second;

    const Face& face = FaceFor(bold);
    auto& info = face.info;
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
    // Index 0 means the font lacks the character. '?' itself is let through, or a font without it
    // would recurse for ever.
    if (index == 0 && codepoint != U'?') return GlyphFor(U'?', pixelSize, bold);  // a mark, not a hole
    float scale = face.ScaleAt(pixelSize);
    int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;

    // With side 1024, a glyph 30 wide at x = 1000 needs 1031 and moves to a new shelf.
    if (shelfX_ + w + padding > side_) {  // next shelf
        shelfY_ += shelfHeight_ + padding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + padding > side_) {  // full: start over with what is asked for from now on
        Clear();
        return GlyphFor(codepoint, pixelSize, bold);
    }
    // A space has an empty box: nothing is drawn, but it is still cached for its advance.
    std::vector<uint8_t> coverage(static_cast<size_t>(std::max(w * h, 1)));
    if (w > 0 && h > 0) stbtt_MakeGlyphBitmap(&info, coverage.data(), w, h, w, scale, scale, index);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = &pixels_[(static_cast<size_t>(shelfY_ + y) * side_ + shelfX_) * 4];
        for (int x = 0; x < w; ++x) {
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = coverage[static_cast<size_t>(y * w + x)];
        }
    }
    dirtyTop_ = std::min(dirtyTop_, shelfY_);
    dirtyBottom_ = std::max(dirtyBottom_, shelfY_ + h);

    float s = static_cast<float>(side_);
    Glyph g{static_cast<float>(shelfX_) / s,
            static_cast<float>(shelfY_) / s,
            static_cast<float>(shelfX_ + w) / s,
            static_cast<float>(shelfY_ + h) / s,
            w,
            h,
            x0,
            y0,
            static_cast<float>(advance) * scale};
    // Moves on only now, since the coordinates above are taken from the old position.
    shelfX_ += w + padding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return glyphs_.emplace(Key(codepoint, pixelSize, bold), g).first->second;
}

// Measuring bakes the glyphs too, so it can also restart a full atlas.
float FontAtlas::MeasureLine(std::u32string_view line, int pixelSize, bool bold) {
    float width = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        width += GlyphFor(line[i], pixelSize, bold).advance;
        if (i + 1 < line.size()) width += Kerning(line[i], line[i + 1], pixelSize, bold);
    }
    return width;
}

const GlTexture& FontAtlas::Texture() {
    if (!texture_) {
        texture_ = std::make_unique<GlTexture>(side_, side_);
        // Glyphs may have been baked before the texture existed, so its first upload takes all
        // rows.
        dirtyTop_ = 0;
        dirtyBottom_ = side_;
    }
    if (dirtyBottom_ > dirtyTop_) {
        texture_->Update(0, dirtyTop_, side_, dirtyBottom_ - dirtyTop_,
                         &pixels_[static_cast<size_t>(dirtyTop_) * side_ * 4]);
        // An empty range, top below bottom, from which the min and max in GlyphFor grow the next
        // one.
        dirtyTop_ = side_;
        dirtyBottom_ = 0;
    }
    return *texture_;
}

std::u32string FontAtlas::Decode(std::string_view s) {
    std::u32string out;
    Decode(s, out);
    return out;
}

void FontAtlas::Decode(std::string_view s, std::u32string& out) {
    out.clear();
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for 1, 2 or 3 further bytes.
        // C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        char32_t c = ok ? (extra == 0 ? b : b & (0x3f >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (n & 0xc0) == 0x80;
            c = (c << 6) | (n & 0x3f);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips one byte, not the whole sequence, so C3 41 yields U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
}

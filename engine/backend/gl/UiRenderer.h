#pragma once
// The UI's quads, batched: every quad of a frame goes into one vertex stream in draw order, and
// neighbouring quads on the same texture share a draw call. Plain rectangles and text sample the font
// atlas (its white patch and its glyphs), so a screen of panels and labels is a single draw call;
// pictures add one call per texture run. Coordinates are window pixels, y down from the top.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class FontAtlas;
class GlTexture;
class ShaderProgram;
class VertexArray;

struct UiRect {
    float x0, y0, x1, y1;  // pixels, y down; x0 < x1, y0 < y1
};

class UiRenderer {
public:
    enum class Align { Left, Center, Right };

    explicit UiRenderer(FontAtlas& font);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Begin(int width, int height);
    // A tinted rectangle; with a texture, uv spans it (v = 0 at the top edge).
    void Quad(const UiRect& r, glm::vec4 color, const GlTexture* texture = nullptr,
              const UiRect& uv = {0, 0, 1, 1});
    // A nine-slice picture over r: `border` picture pixels at each edge are drawn `pixelsPerTexel`
    // pixels each and never stretched (see NineSlice); border 0 stretches the whole picture.
    void Sliced(const UiRect& r, glm::vec4 color, const GlTexture& texture, float border,
                float pixelsPerTexel);
    // Text in r, wrapped at word boundaries to its width, centred vertically, aligned horizontally.
    void Text(const UiRect& r, std::string_view utf8, float pixelSize, glm::vec4 color, Align align,
              bool bold = false);
    void End();  // draws everything since Begin

    int drawCalls() const { return drawCalls_; }  // of the last End

private:
    struct Vertex {
        glm::vec2 position, uv;
        uint32_t color;  // RGBA8
    };
    struct Run {
        unsigned texture;
        size_t first, count;
    };
    void Push(const UiRect& r, const UiRect& uv, uint32_t color, unsigned texture);

    FontAtlas& font_;
    std::unique_ptr<ShaderProgram> shader_;
    std::unique_ptr<VertexArray> stream_;
    size_t capacity_ = 0;  // vertices the buffer holds
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    // Reused by Text, so a frame of labels allocates nothing once they have been seen.
    std::u32string decoded_;
    std::vector<std::pair<size_t, size_t>> lines_;  // [begin, end) in decoded_
    int width_ = 0, height_ = 0;
    int drawCalls_ = 0;
    int fontGeneration_ = 0;
};

/*
 * Turns rectangles, nine-slice pictures and text into a list of vertices, two triangles a quad,
 * and draws the list in one go. Begin empties the list; Quad, Sliced and Text append to it through
 * Push, which also notes the runs of vertices that share a texture; End uploads the vertices and
 * draws run after run. Nothing reaches the screen before End, and what is added later covers what
 * came before. Text measures and wraps with the same font atlas that its glyph quads later sample.
 */
#include "engine/backend/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/gl/FontAtlas.h"
#include "engine/backend/gl/Gl.h"
#include "engine/backend/gl/GlTexture.h"
#include "engine/backend/gl/ShaderProgram.h"
#include "engine/backend/gl/Shaders.h"
#include "engine/backend/gl/VertexArray.h"
#include "engine/ui/NineSlice.h"

namespace {

// OpenGL reserves texture name 0, so this cannot collide with the id of a created picture.
constexpr unsigned atlasTexture = 0;  // stands for the font atlas until End knows its id

// Red goes in the lowest byte, so on a little-endian machine the bytes lie in memory as r, g, b,
// a, the order the vertex attribute reads. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 =
// 128, and 1 gives 255.
uint32_t Pack(glm::vec4 c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

UiRenderer::UiRenderer(FontAtlas& font)
    : font_(font),
      shader_(std::make_unique<ShaderProgram>(kUiShader)),
      stream_(std::make_unique<VertexArray>(sizeof(Vertex),
                                            std::initializer_list<VertexAttribute>{
                                                {2, VertexAttribute::Kind::Float, offsetof(Vertex, position)},
                                                {2, VertexAttribute::Kind::Float, offsetof(Vertex, uv)},
                                                {4, VertexAttribute::Kind::UnitByte, offsetof(Vertex, color)},
                                            },
                                            false)) {
    vertices_.reserve(6 * 1024);
}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    vertices_.clear();
    runs_.clear();
    fontGeneration_ = font_.generation();
}

// A quad extends the last run if the texture is the same, else it opens a new one; runs are never
// reordered, since overlapping quads rely on draw order. Two panels and then a picture give the
// runs (first 0, count 12) and (12, 6). The corners a, b, c, d go round from the top left, and
// both triangles share the diagonal a-c.
void UiRenderer::Push(const UiRect& r, const UiRect& uv, uint32_t color, unsigned texture) {
    if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, vertices_.size(), 0});
    Vertex a{{r.x0, r.y0}, {uv.x0, uv.y0}, color}, b{{r.x1, r.y0}, {uv.x1, uv.y0}, color};
    Vertex c{{r.x1, r.y1}, {uv.x1, uv.y1}, color}, d{{r.x0, r.y1}, {uv.x0, uv.y1}, color};
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    runs_.back().count += 6;
}

// Empty or inverted rectangles and fully transparent colours add no vertices.
void UiRenderer::Quad(const UiRect& r, glm::vec4 color, const GlTexture* texture, const UiRect& uv) {
    if (r.x1 <= r.x0 || r.y1 <= r.y0 || color.a <= 0) return;
    if (texture) {
        Push(r, uv, Pack(color), texture->id());
    } else {
        // All four corners sample one point of the atlas's white patch, so the fill is the plain
        // colour and can share a run with text.
        float u = font_.whiteU(), v = font_.whiteV();
        Push(r, {u, v, u, v}, Pack(color), atlasTexture);
    }
}

void UiRenderer::Sliced(const UiRect& r, glm::vec4 color, const GlTexture& texture, float border,
                        float pixelsPerTexel) {
    if (r.x1 <= r.x0 || r.y1 <= r.y0 || color.a <= 0) return;
    if (border <= 0) {
        Quad(r, color, &texture);
        return;
    }
    uint32_t packed = Pack(color);
    // The colour is packed once for all pieces, and pieces without area are skipped, as Push
    // itself does not check for them.
    for (const SlicePiece& p : NineSlice({r.x0, r.y0, r.x1, r.y1}, static_cast<float>(texture.width()),
                                         static_cast<float>(texture.height()), border, pixelsPerTexel))
        if (p.screen.x1 > p.screen.x0 && p.screen.y1 > p.screen.y0)
            Push({p.screen.x0, p.screen.y0, p.screen.x1, p.screen.y1}, {p.uv.x0, p.uv.y0, p.uv.x1, p.uv.y1},
                 packed, texture.id());
}

// Works in two passes: the first breaks the decoded text into index ranges in lines_, the second
// places each range's glyphs. The number of lines must be known before the first glyph is placed,
// because the block is centred vertically as a whole.
void UiRenderer::Text(const UiRect& r, std::string_view utf8, float pixelSize, glm::vec4 color, Align align,
                      bool bold) {
    int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
    if (utf8.empty() || color.a <= 0) return;
    FontAtlas::Decode(utf8, decoded_);
    const std::u32string& text = decoded_;
    float maxWidth = std::max(1.0f, r.x1 - r.x0);
    // Blanks at the end of a line count neither for wrapping nor for alignment, so a right-aligned
    // line ends at its last visible glyph.
    auto visibleEnd = [&](size_t begin, size_t end) {
        while (end > begin && IsSpace(text[end - 1])) --end;
        return end;
    };
    auto view = [&](size_t begin, size_t end) {
        return std::u32string_view(text.data() + begin, end - begin);
    };

    // Break into lines: at newlines, and before a word that would run past the rectangle. A line is
    // a run of the decoded text, its trailing blanks included.
    lines_.clear();
    size_t start = 0;
    // The <= lets a final newline make an empty last line: "a\n" has size 2, so start goes 0, 2
    // and runs once more. Even an empty decoded text gives one line, which keeps lines_.size() - 1
    // below from wrapping round.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        size_t lineBegin = start, lineEnd = start, i = start;
        while (i < end) {
            // A step takes a word and the blanks after it, or only blanks if the line starts with
            // them, so i moves forward each time.
            size_t wordEnd = i;
            while (wordEnd < end && !IsSpace(text[wordEnd])) ++wordEnd;
            while (wordEnd < end && IsSpace(text[wordEnd])) ++wordEnd;
            // The first word of a line is never pushed down, so a word wider than the rectangle
            // stays whole and runs past the edge. For "aaa bbb" at a width of 100, if the whole
            // measures 110, the line becomes [0, 4) and the next starts at 4.
            if (lineEnd > lineBegin &&
                font_.MeasureLine(view(lineBegin, visibleEnd(lineBegin, wordEnd)), size, bold) > maxWidth) {
                lines_.emplace_back(lineBegin, lineEnd);
                lineBegin = i;
            }
            lineEnd = wordEnd;
            i = wordEnd;
        }
        lines_.emplace_back(lineBegin, lineEnd);
        start = end + 1;
    }

    FontAtlas::Metrics m = font_.MetricsAt(size, bold);
    // The last line adds only its ascent and descent, not a full line height. With a line height
    // of 20, ascent 15, descent -4 and two lines, the block is 20 + 19 = 39 high; in a rectangle
    // from 0 to 60 the first baseline is 30 - 19.5 + 15 = 25.5, rounded to 26.
    float blockHeight = m.lineHeight * static_cast<float>(lines_.size() - 1) + (m.ascent - m.descent);
    float baseline = std::round((r.y0 + r.y1) / 2 - blockHeight / 2 + m.ascent);
    uint32_t packed = Pack(color);
    for (auto [begin, end] : lines_) {
        std::u32string_view shown = view(begin, visibleEnd(begin, end));
        float width = font_.MeasureLine(shown, size, bold);
        float pen = align == Align::Left    ? r.x0
                    : align == Align::Right ? r.x1 - width
                                            : (r.x0 + r.x1) / 2 - width / 2;
        pen = std::round(pen);
        for (size_t i = 0; i < shown.size(); ++i) {
            const FontAtlas::Glyph& g = font_.GlyphFor(shown[i], size, bold);
            if (g.width > 0 && g.height > 0) {
                // Only the drawn position is rounded; the pen keeps its fraction so that errors do
                // not add up. Advances of 7.4 from 0 put glyphs at 0, 7 and 15.
                float x = std::round(pen) + static_cast<float>(g.xOffset),
                      y = baseline + static_cast<float>(g.yOffset);
                Push({x, y, x + static_cast<float>(g.width), y + static_cast<float>(g.height)},
                     {g.u0, g.v0, g.u1, g.v1}, packed, atlasTexture);
            }
            pen += g.advance;
            if (i + 1 < shown.size()) pen += font_.Kerning(shown[i], shown[i + 1], size, bold);
        }
        // A rounded step keeps later baselines on whole pixels too.
        baseline += std::round(m.lineHeight);
    }
}

void UiRenderer::End() {
    // Reset before the early return, so an empty frame reports no draw calls.
    drawCalls_ = 0;
    if (vertices_.empty()) return;
    unsigned atlas = font_.Texture().id();  // uploads glyphs rasterised this frame

    stream_->Bind();
    // The buffer only grows, and at least doubles when it does: after 600 vertices, a frame of 700
    // makes room for 1200. The null data only reserves the space; the call below fills the part in
    // use.
    if (vertices_.size() > capacity_) {
        capacity_ = std::max(vertices_.size(), capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());

    // Without a depth test the order of the runs alone decides what is on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one, so the target gathers coverage: 0.5 over an empty
    // target leaves 0.5, where GL_SRC_ALPHA would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader_->Use();
    glUniform2f(shader_->Uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(shader_->Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    for (const Run& run : runs_) {
        glBindTexture(GL_TEXTURE_2D, run.texture == atlasTexture ? atlas : run.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++drawCalls_;
    }
    VertexArray::Unbind();
}

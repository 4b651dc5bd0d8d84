#include "engine/backend/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/backend/gl/FontAtlas.h"
#include "engine/backend/gl/Gl.h"
#include "engine/backend/gl/GlTexture.h"
#include "engine/backend/gl/ShaderProgram.h"
#include "engine/backend/gl/Shaders.h"
#include "engine/backend/gl/VertexArray.h"

namespace {

constexpr unsigned atlasTexture = 0;  // stands for the font atlas until End knows its id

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

void UiRenderer::Push(const UiRect& r, const UiRect& uv, uint32_t color, unsigned texture) {
    if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, vertices_.size(), 0});
    Vertex a{{r.x0, r.y0}, {uv.x0, uv.y0}, color}, b{{r.x1, r.y0}, {uv.x1, uv.y0}, color};
    Vertex c{{r.x1, r.y1}, {uv.x1, uv.y1}, color}, d{{r.x0, r.y1}, {uv.x0, uv.y1}, color};
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    runs_.back().count += 6;
}

void UiRenderer::Quad(const UiRect& r, glm::vec4 color, const GlTexture* texture, const UiRect& uv) {
    if (r.x1 <= r.x0 || r.y1 <= r.y0 || color.a <= 0) return;
    if (texture) {
        Push(r, uv, Pack(color), texture->id());
    } else {
        float u = font_.whiteU(), v = font_.whiteV();
        Push(r, {u, v, u, v}, Pack(color), atlasTexture);
    }
}

void UiRenderer::Text(const UiRect& r, std::string_view utf8, float pixelSize, glm::vec4 color, Align align) {
    int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
    if (utf8.empty() || color.a <= 0) return;
    std::u32string text = FontAtlas::Decode(utf8);
    float maxWidth = std::max(1.0f, r.x1 - r.x0);

    // Break into lines: at newlines, and before a word that would run past the rectangle.
    lines_.clear();
    std::u32string line;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        std::u32string_view paragraph(text.data() + start, end - start);
        line.clear();
        size_t i = 0;
        while (i < paragraph.size()) {
            size_t wordEnd = i;
            while (wordEnd < paragraph.size() && !IsSpace(paragraph[wordEnd])) ++wordEnd;
            while (wordEnd < paragraph.size() && IsSpace(paragraph[wordEnd])) ++wordEnd;
            std::u32string_view word = paragraph.substr(i, wordEnd - i);
            std::u32string candidate = line + std::u32string(word);
            size_t trimmed = candidate.find_last_not_of(U" \t");
            std::u32string_view visible(candidate.data(), trimmed == std::u32string::npos ? 0 : trimmed + 1);
            if (!line.empty() && font_.MeasureLine(visible, size) > maxWidth) {
                lines_.push_back(line);
                line.assign(word);
            } else {
                line = std::move(candidate);
            }
            i = wordEnd;
        }
        lines_.push_back(line);
        start = end + 1;
    }

    FontAtlas::Metrics m = font_.MetricsAt(size);
    float blockHeight = m.lineHeight * static_cast<float>(lines_.size() - 1) + (m.ascent - m.descent);
    float baseline = std::round((r.y0 + r.y1) / 2 - blockHeight / 2 + m.ascent);
    uint32_t packed = Pack(color);
    for (auto& l : lines_) {
        size_t last = l.find_last_not_of(U" \t");
        std::u32string_view shown(l.data(), last == std::u32string::npos ? 0 : last + 1);
        float width = font_.MeasureLine(shown, size);
        float pen = align == Align::Left    ? r.x0
                    : align == Align::Right ? r.x1 - width
                                            : (r.x0 + r.x1) / 2 - width / 2;
        pen = std::round(pen);
        for (size_t i = 0; i < shown.size(); ++i) {
            const FontAtlas::Glyph& g = font_.GlyphFor(shown[i], size);
            if (g.width > 0 && g.height > 0) {
                float x = std::round(pen) + static_cast<float>(g.xOffset),
                      y = baseline + static_cast<float>(g.yOffset);
                Push({x, y, x + static_cast<float>(g.width), y + static_cast<float>(g.height)},
                     {g.u0, g.v0, g.u1, g.v1}, packed, atlasTexture);
            }
            pen += g.advance;
            if (i + 1 < shown.size()) pen += font_.Kerning(shown[i], shown[i + 1], size);
        }
        baseline += std::round(m.lineHeight);
    }
}

void UiRenderer::End() {
    drawCalls_ = 0;
    if (vertices_.empty()) return;
    unsigned atlas = font_.Texture().id();  // uploads glyphs rasterised this frame

    stream_->Bind();
    if (vertices_.size() > capacity_) {
        capacity_ = std::max(vertices_.size(), capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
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

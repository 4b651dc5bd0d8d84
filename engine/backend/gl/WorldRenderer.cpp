#include "engine/backend/gl/WorldRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/backend/gl/GlTexture.h"
#include "engine/backend/gl/ShaderProgram.h"
#include "engine/media/Texture.h"

namespace {

// Frames an object must stand still before it joins the static batch of its material.
constexpr int settleFrames = 30;

const char* litVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vWorld = aPosition;
    vNormal = aNormal;
    vUv = aUv * uUvScale + uUvOffset;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The low-poly look comes from the meshes: their facets carry one normal each.
const char* litFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform bool uTextured;  // plain colours skip the sampling, a good share of a software GPU's work
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec4 base = uTextured ? uColor * texture(uTexture, vUv) : uColor;
    // Half-Lambert: faces turned from the sun keep some shape instead of going flat dark.
    float wrap = dot(n, -uLightDirection) * 0.5 + 0.5;
    float diffuse = wrap * wrap;
    vec3 sky = uAmbient * (0.75 + 0.25 * n.y);
    vec3 lit = base.rgb * (sky + uLightColor * diffuse);
    float fog = uFog.y > uFog.x ? clamp((distance(vWorld, uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
    fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

// A triangle over the whole screen; each pixel's view ray picks its place on the gradient.
const char* skyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane
}
)";

const char* skyFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vRay);
    float up = clamp(d.y, 0.0, 1.0);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, up * (2.0 - up)) : mix(uHorizon, uGround, clamp(-d.y * 4.0, 0.0, 1.0));
    float sun = max(dot(d, -uSun), 0.0);
    float glow = sun * sun;
    glow *= glow;
    glow *= glow;  // sun^8: the haze around the sun
    c += uSunColor * (glow * 0.12 + smoothstep(0.9985, 0.9995, sun) * 0.8);
    fragColor = vec4(c, 1.0);
}
)";

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t HashBytes(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; i += 8) {
        uint64_t v = 0;
        std::memcpy(&v, p + i, std::min<size_t>(8, size - i));
        h = Mix(h, v);
    }
    return h;
}

// Draws that share a material but not the scrolling offset (which changes every frame).
uint64_t BaseKey(const WorldItem& it, bool moving) {
    uint64_t h = HashBytes(0, &it.color, sizeof it.color);
    h = Mix(h, reinterpret_cast<uintptr_t>(it.texture));
    return Mix(h, moving ? 1 : 2);
}

// Draws with the same uniforms: colour, texture, tiling and offset.
uint64_t MaterialKey(const WorldItem& it, uint64_t base) {
    return HashBytes(HashBytes(base, &it.uvOffset, sizeof it.uvOffset), &it.uvScale, sizeof it.uvScale);
}

}  // namespace

// A material's vertices in world space, on the GPU.
struct WorldRenderer::Batch {
    unsigned vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    uint64_t signature = 0;  // of the meshes and matrices it was built from
    float extent = 0;        // diagonal of its bounding box, metres
    long lastUsed = 0;
    Batch() {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glBindVertexArray(0);
    }
    ~Batch() {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
        glDeleteVertexArrays(1, &vao);
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void Build(const std::vector<WorldItem>& items, const std::vector<size_t>& order, size_t first,
               size_t last) {
        static thread_local std::vector<MeshVertex> vertices;
        static thread_local std::vector<uint32_t> indices;
        vertices.clear();
        indices.clear();
        for (size_t k = first; k < last; ++k) {
            const WorldItem& it = items[order[k]];
            glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(it.world));
            auto base = static_cast<uint32_t>(vertices.size());
            for (const MeshVertex& v : it.mesh->vertices)
                vertices.push_back({glm::vec3(it.world * glm::vec4(v.position, 1)),
                                    glm::normalize(normalMatrix * v.normal), v.uv});
            // A mirrored transform turns the triangles inside out: wind them back.
            bool mirrored = glm::determinant(glm::mat3(it.world)) < 0;
            const auto& src = it.mesh->indices;
            for (size_t i = 0; i + 2 < src.size(); i += 3) {
                indices.push_back(base + src[i]);
                indices.push_back(base + src[mirrored ? i + 2 : i + 1]);
                indices.push_back(base + src[mirrored ? i + 1 : i + 2]);
            }
        }
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        indexCount = static_cast<GLsizei>(indices.size());
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (const MeshVertex& v : vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
        extent = vertices.empty() ? 0 : glm::length(hi - lo);
    }
};

WorldRenderer::WorldRenderer()
    : lit_(std::make_unique<ShaderProgram>("lit", litVertex, litFragment)),
      sky_(std::make_unique<ShaderProgram>("sky", skyVertex, skyFragment)) {
    glGenVertexArrays(1, &skyVao_);
    Texture white(1, 1);
    white.pixels().assign(4, 255);
    white_ = std::make_unique<GlTexture>(white);
}

WorldRenderer::~WorldRenderer() {
    batches_.clear();
    glDeleteVertexArrays(1, &skyVao_);
}

void WorldRenderer::DrawSky(const WorldView& view) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky_->Use();
    glm::mat4 inv = glm::inverse(view.projection * view.view);
    glUniformMatrix4fv(sky_->Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky_->Uniform("uTop"), 1, glm::value_ptr(view.skyTop));
    glUniform3fv(sky_->Uniform("uHorizon"), 1, glm::value_ptr(view.skyHorizon));
    glUniform3fv(sky_->Uniform("uGround"), 1, glm::value_ptr(view.fogColor));
    glm::vec3 sun = glm::normalize(view.lightDirection);
    glUniform3fv(sky_->Uniform("uSun"), 1, glm::value_ptr(sun));
    glUniform3fv(sky_->Uniform("uSunColor"), 1, glm::value_ptr(view.lightColor));
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++drawCalls_;
}

void WorldRenderer::Draw(const WorldView& view, const std::vector<WorldItem>& items) {
    ++frame_;
    drawCalls_ = 0;
    rebuilt_ = 0;

    // Which items moved lately; they batch apart from the settled ones.
    std::vector<uint64_t>& keys = keys_;
    keys.resize(items.size());
    bases_.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const WorldItem& it = items[i];
        auto [entry, added] = tracked_.try_emplace(it.id, Tracked{it.world, 0, frame_});
        Tracked& t = entry->second;
        if (!added) {
            if (t.world == it.world)
                t.stillFrames = std::min(t.stillFrames + 1, settleFrames);
            else
                t.stillFrames = 0, t.world = it.world;
            t.lastSeen = frame_;
        } else {
            t.stillFrames = settleFrames;  // objects are created where they stand
        }
        bases_[i] = BaseKey(it, t.stillFrames < settleFrames);
        keys[i] = MaterialKey(it, bases_[i]);
    }
    if (frame_ % 120 == 0) std::erase_if(tracked_, [&](auto& kv) { return kv.second.lastSeen < frame_ - 1; });

    // Stable grouping keeps each batch's member order, hence its signature, the same frame to frame.
    order_.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        bool ta = items[a].color.a < 1, tb = items[b].color.a < 1;  // blended ones last
        return ta != tb ? tb : keys[a] < keys[b];
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // meshes wind counter-clockwise in a right-handed frame; the world is left-handed
    glDisable(GL_BLEND);
    lit_->Use();
    glm::mat4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(lit_->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(lit_->Uniform("uLightDirection"), 1, glm::value_ptr(glm::normalize(view.lightDirection)));
    glm::vec3 light = view.lightColor * view.lightIntensity;
    glUniform3fv(lit_->Uniform("uLightColor"), 1, glm::value_ptr(light));
    glUniform3fv(lit_->Uniform("uAmbient"), 1, glm::value_ptr(view.ambient));
    glUniform3fv(lit_->Uniform("uEye"), 1, glm::value_ptr(view.eye));
    glUniform3fv(lit_->Uniform("uFogColor"), 1, glm::value_ptr(view.fogColor));
    glUniform2f(lit_->Uniform("uFog"), view.fogStart, view.fogEnd);
    glUniform1i(lit_->Uniform("uTexture"), 0);
    int colorAt = lit_->Uniform("uColor"), offsetAt = lit_->Uniform("uUvOffset"),
        scaleAt = lit_->Uniform("uUvScale"), texturedAt = lit_->Uniform("uTextured");
    bool blending = false;
    slotUses_.clear();
    draws_.clear();

    for (size_t first = 0; first < order_.size();) {
        size_t last = first + 1;
        while (last < order_.size() && keys[order_[last]] == keys[order_[first]]) ++last;
        const WorldItem& m = items[order_[first]];

        // A material keeps its buffers from frame to frame (the offset may scroll, a horse may move);
        // they are refilled only when what they hold changed: the meshes or where they stand.
        uint64_t base = bases_[order_[first]];
        uint64_t slotKey = Mix(base, static_cast<uint64_t>(slotUses_[base]++));
        uint64_t signature = base;
        for (size_t k = first; k < last; ++k) {
            const WorldItem& it = items[order_[k]];
            signature = Mix(signature, reinterpret_cast<uintptr_t>(it.mesh));
            signature = HashBytes(signature, &it.world, sizeof it.world);
        }
        auto& slot = batches_[slotKey];
        if (!slot) slot = std::make_unique<Batch>();
        if (slot->signature != signature || slot->indexCount == 0) {
            slot->Build(items, order_, first, last);
            slot->signature = signature;
            ++rebuilt_;
        }
        slot->lastUsed = frame_;
        draws_.push_back({slot.get(), &m});
        first = last;
    }

    // Small things first, the ground and the track last: on a software rasteriser the depth test
    // then turns away most of the big surfaces' hidden pixels before they are shaded.
    auto opaqueEnd = std::partition(draws_.begin(), draws_.end(),
                                    [](const QueuedDraw& d) { return d.material->color.a >= 1; });
    std::stable_sort(draws_.begin(), opaqueEnd, [](const QueuedDraw& a, const QueuedDraw& b) {
        return a.batch->extent < b.batch->extent;
    });
    for (const QueuedDraw& d : draws_) {
        const WorldItem& m = *d.material;
        if (m.color.a < 1 && !blending) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        glUniform4fv(colorAt, 1, glm::value_ptr(m.color));
        glUniform2fv(offsetAt, 1, glm::value_ptr(m.uvOffset));
        glUniform2fv(scaleAt, 1, glm::value_ptr(m.uvScale));
        (m.texture ? m.texture : white_.get())->Bind(0);
        glUniform1i(texturedAt, m.texture ? 1 : 0);
        glBindVertexArray(d.batch->vao);
        glDrawElements(GL_TRIANGLES, d.batch->indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    // The sky last, at the far plane: the depth test skips every pixel the world already covers,
    // which on a software rasteriser is most of the cost of a full-screen pass.
    DrawSky(view);

    // Batches not drawn this frame are gone from the scene (or moved on): free them.
    std::erase_if(batches_, [&](auto& kv) { return kv.second->lastUsed != frame_; });
}

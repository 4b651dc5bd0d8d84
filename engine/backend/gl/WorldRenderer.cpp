#include "engine/backend/gl/WorldRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/gl/Frustum.h"
#include "engine/backend/gl/Gl.h"
#include "engine/backend/gl/GlTexture.h"
#include "engine/backend/gl/InstancedBatch.h"
#include "engine/backend/gl/PassTimer.h"
#include "engine/backend/gl/ProceduralTexture.h"
#include "engine/backend/gl/ShaderProgram.h"
#include "engine/backend/gl/Shaders.h"
#include "engine/backend/gl/SkinnedMesh.h"
#include "engine/backend/gl/VertexArray.h"
#include "engine/backend/gl/WorldBatch.h"
#include "engine/media/Texture.h"
#include "engine/render/ModelFile.h"

namespace {

// Frames an object must stand still before it joins the static batch of its material.
constexpr int settleFrames = 30;

// A mesh is drawn instanced from this many copies on, if it is detailed enough that copying it into a
// batch would cost more than a matrix a copy (boxes and other small shapes merge cheaper), or if it
// has a far version (the fence sections and rocks down a course: a batch would draw them all in full).
// Copies that move (the spinning coins) are instanced too: their matrices are sent again each frame,
// not their triangles.
constexpr int instanceCopies = 4;
constexpr size_t instanceVertices = 100;

// Past the end of the fog a thing is the fog's colour; where that is the sky's too, it is unseen:
// how far the camera sees (0: no limit).
float Reach(const WorldView& view) {
    const bool fogHides = view.fogEnd > view.fogStart && view.fogColor == view.skyHorizon;
    return fogHides ? view.fogEnd : 0;
}

uint64_t MixKey(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t HashBytes(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; i += 8) {
        uint64_t v = 0;
        std::memcpy(&v, p + i, std::min<size_t>(8, size - i));
        h = MixKey(h, v);
    }
    return h;
}

// Draws that share a material but not the scrolling offset (which changes every frame).
uint64_t BaseKey(const WorldItem& it, bool moving) {
    uint64_t h = HashBytes(0, &it.color, sizeof it.color);
    h = MixKey(h, reinterpret_cast<uintptr_t>(it.texture));
    h = HashBytes(h, &it.gloss, sizeof it.gloss);
    h = MixKey(h, it.castsShadow ? 3 : 4);
    return MixKey(h, moving ? 1 : 2);
}

// Draws with the same uniforms: colour, texture, tiling and offset.
uint64_t MaterialKey(const WorldItem& it, uint64_t base) {
    return HashBytes(HashBytes(base, &it.uvOffset, sizeof it.uvOffset), &it.uvScale, sizeof it.uvScale);
}

}  // namespace

WorldRenderer::WorldRenderer() : sky_(std::make_unique<ShaderProgram>(kSkyShader)) {
    glGenVertexArrays(1, &skyVao_);
    // Depth textures compared in the shader (GL 3.3 and GLES 3.0 alike); the linear filter blends the
    // four nearest comparisons. Two, a frame's each in turn: the next frame's map is drawn while the
    // GPU may still be reading the last one's.
    glGenTextures(2, shadowMaps_);
    glGenFramebuffers(2, shadowFramebuffers_);
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, shadowMaps_[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffers_[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMaps_[i], 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    clouds_ = std::make_unique<GlTexture>(*ProceduralTexture::Named("clouds"));
}

WorldRenderer::~WorldRenderer() {
    batches_.clear();
    skinnedMeshes_.clear();
    instanced_.clear();
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteFramebuffers(2, shadowFramebuffers_);
    glDeleteTextures(2, shadowMaps_);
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
    glUniform2fv(sky_->Uniform("uCloudDrift"), 1, glm::value_ptr(view.cloudDrift));
    glUniform1i(sky_->Uniform("uClouds"), 0);
    clouds_->Bind(0);
    glUniform2i(sky_->Uniform("uCells"), kSkyColumns, kSkyRows);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, kSkyTriangles * 3);
    glBindVertexArray(0);
    ++drawCalls_;
    triangles_ += kSkyTriangles;
}

void WorldRenderer::Prepare(const WorldView& view, const std::vector<WorldItem>& items) {
    ++frame_;
    drawCalls_ = 0;
    triangles_ = 0;
    shadowDraws_ = 0;
    rebuilt_ = 0;
    PlaceShadowMap(view);
    cameraFrustum_ = Frustum(view.projection * view.view);
    TrackMovement(items);
    QueueBatches(items, view);
    Lap("queue");
}

void WorldRenderer::DrawShadowMap(const WorldView& view) {
    DrawShadows(view);
    Lap("shadow");
}

void WorldRenderer::Draw(const WorldView& view) {
    // The course's solid batches first (the ground, the track: most of the pixels), then the sky at
    // the far plane, whose depth test skips every pixel they cover (on a software rasteriser most of
    // the cost of a full-screen pass). With `flushAfterCourse` they go to the GPU there, and a
    // software rasteriser's threads draw them while this thread works through the triangles of the
    // horses and the scenery, which cover few pixels.
    DrawBatches(view, false);
    Lap("course");
    DrawSky(view);
    Lap("sky");
    if (flushAfterCourse) glFlush();
    DrawSkinned(view);
    Lap("horse");
    DrawInstanced(view);
    Lap("scenery");
    DrawBatches(view, true);  // what is see-through goes over everything, the sky included
    Lap("blended");
    // Batches not drawn this frame are gone from the scene (or moved on): free them.
    std::erase_if(batches_, [&](auto& kv) { return kv.second->lastUsed != frame_; });
    std::erase_if(instanced_, [&](auto& kv) { return kv.second->lastUsed != frame_; });
}

void WorldRenderer::TrackMovement(const std::vector<WorldItem>& items) {
    // Which items moved lately; they batch apart from the settled ones.
    keys_.resize(items.size());
    bases_.resize(items.size());
    moving_.resize(items.size());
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
        moving_[i] = t.stillFrames < settleFrames;
        bases_[i] = BaseKey(it, moving_[i]);
        keys_[i] = MaterialKey(it, bases_[i]);
    }
    if (frame_ % 120 == 0) std::erase_if(tracked_, [&](auto& kv) { return kv.second.lastSeen < frame_ - 1; });
}

void WorldRenderer::QueueBatches(const std::vector<WorldItem>& items, const WorldView& view) {
    // Stable grouping keeps each batch's member order, hence its signature, the same frame to frame.
    order_.clear();
    skinnedItems_.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].joints && items[i].mesh->skin)
            skinnedItems_.push_back(&items[i]);
        else
            order_.push_back(i);
    }
    QueueInstanced(items, view);
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        bool ta = items[a].color.a < 1, tb = items[b].color.a < 1;  // blended ones last
        return ta != tb ? tb : keys_[a] < keys_[b];
    });

    slotUses_.clear();
    draws_.clear();
    for (size_t first = 0; first < order_.size();) {
        size_t last = first + 1;
        while (last < order_.size() && keys_[order_[last]] == keys_[order_[first]]) ++last;
        const WorldItem& m = items[order_[first]];

        // A material keeps its buffers from frame to frame (the offset may scroll, a horse may move);
        // they are refilled only when what they hold changed: the meshes or where they stand.
        uint64_t base = bases_[order_[first]];
        uint64_t slotKey = MixKey(base, static_cast<uint64_t>(slotUses_[base]++));
        uint64_t signature = base;
        for (size_t k = first; k < last; ++k) {
            const WorldItem& it = items[order_[k]];
            signature = MixKey(signature, reinterpret_cast<uintptr_t>(it.mesh));
            signature = HashBytes(signature, &it.world, sizeof it.world);
        }
        auto& slot = batches_[slotKey];
        if (!slot) slot = std::make_unique<WorldBatch>();
        if (slot->signature != signature || slot->indexCount() == 0) {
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
        return a.batch->extent() < b.batch->extent();
    });
}

void WorldRenderer::QueueInstanced(const std::vector<WorldItem>& items, const WorldView& view) {
    for (auto& [key, group] : instanceGroups_) group.placements.clear();
    auto keyOf = [&](size_t i) { return MixKey(keys_[i], reinterpret_cast<uintptr_t>(items[i].mesh)); };
    auto candidate = [&](size_t i) {
        const WorldItem& it = items[i];
        return it.color.a >= 1 && (it.mesh->vertices.size() >= instanceVertices || it.mesh->far) &&
               glm::determinant(glm::mat3(it.world)) > 0;  // mirrored copies would face inside out
    };
    for (size_t i : order_)
        if (candidate(i)) {
            InstanceGroup& g = instanceGroups_[keyOf(i)];
            if (g.placements.empty()) g.material = &items[i];
            g.placements.push_back(items[i].world);
        }
    std::erase_if(order_, [&](size_t i) {
        if (!candidate(i)) return false;
        auto it = instanceGroups_.find(keyOf(i));
        return it->second.placements.size() >= static_cast<size_t>(instanceCopies);
    });

    const float reach = Reach(view);
    // Pixels a metre spans a metre from the eye: how big a copy looks.
    const float focal = view.projection[1][1] * static_cast<float>(view.height) * 0.5f;
    instancedDraws_.clear();
    for (auto& [key, group] : instanceGroups_) {
        if (group.placements.size() < static_cast<size_t>(instanceCopies)) continue;
        auto& batch = instanced_[key];
        if (!batch)
            batch = std::make_unique<InstancedBatch>(*group.material->mesh, group.material->mesh->far);
        rebuilt_ += batch->Show(InstancedBatch::View::Camera, group.placements, cameraFrustum_, view.eye,
                                reach, true, focal);
        if (view.shadows && group.material->castsShadow)
            rebuilt_ += batch->Show(InstancedBatch::View::Sun, group.placements, sunFrustum_, view.eye, 0,
                                    false, focal);
        batch->lastUsed = frame_;
        instancedDraws_.emplace_back(batch.get(), group.material);
    }
    std::erase_if(instanceGroups_, [](auto& kv) { return kv.second.placements.empty(); });
}

void WorldRenderer::DrawInstanced(const WorldView& view) {
    if (instancedDraws_.empty()) return;
    BeginLit();
    for (const auto& [batch, m] : instancedDraws_) {
        if (batch->shown(InstancedBatch::View::Camera) == 0) continue;
        SetMaterial(UseLit(LitPlacement::PerCopy, m, view), *m);
        drawCalls_ += batch->Draw(InstancedBatch::View::Camera);
        triangles_ += batch->triangles(InstancedBatch::View::Camera);
    }
}

void WorldRenderer::PlaceShadowMap(const WorldView& view) {
    // The square the map covers: centred on the ground a little ahead of the camera, where the
    // horse and the next hazards are; its centre snaps to whole texels so edges do not crawl.
    glm::vec3 forward = glm::vec3(glm::inverse(view.view) * glm::vec4(0, 0, 1, 0));
    glm::vec2 ahead = glm::length(glm::vec2(forward.x, forward.z)) > 1e-4f
                          ? glm::normalize(glm::vec2(forward.x, forward.z)) * (kShadowReach * 0.55f)
                          : glm::vec2(0);
    glm::vec3 focus(view.eye.x + ahead.x, 0, view.eye.z + ahead.y);
    glm::vec3 sun = glm::normalize(view.lightDirection);
    glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 lightView = glm::lookAtLH(focus - sun * 120.0f, focus, up);
    glm::vec4 origin = lightView * glm::vec4(0, 0, 0, 1);
    float texel = 2 * kShadowReach / kShadowMapSize;
    glm::vec2 snap(std::fmod(origin.x, texel), std::fmod(origin.y, texel));
    lightView = glm::translate(glm::mat4(1), glm::vec3(-snap, 0)) * lightView;
    lightViewProjection_ =
        glm::orthoLH_NO(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 1.0f, 240.0f) * lightView;
    sunFrustum_ = Frustum(lightViewProjection_);
}

void WorldRenderer::DrawShadows(const WorldView& view) {
    if (!view.shadows) return;

    shadowSlot_ = 1 - shadowSlot_;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffers_[shadowSlot_]);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // thin pieces (rails, coins) cast from either side
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    ShaderProgram& depth = Made(depth_, kDepthShader);
    depth.Use();
    glUniformMatrix4fv(depth.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection_));
    for (const QueuedDraw& d : draws_) {
        if (d.material->color.a < 1 || !d.material->castsShadow ||
            !d.batch->Draw(WorldBatch::View::Sun, sunFrustum_, view.eye))
            continue;
        ++drawCalls_;
        ++shadowDraws_;
    }
    if (!instancedDraws_.empty()) {
        ShaderProgram& instancedDepth = Made(instancedDepth_, kInstancedDepthShader);
        instancedDepth.Use();
        glUniformMatrix4fv(instancedDepth.Uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(lightViewProjection_));
        for (const auto& [batch, m] : instancedDraws_) {
            if (!m->castsShadow || batch->shown(InstancedBatch::View::Sun) == 0) continue;
            int calls = batch->Draw(InstancedBatch::View::Sun);
            drawCalls_ += calls;
            shadowDraws_ += calls;
        }
    }
    if (!skinnedItems_.empty()) {
        ShaderProgram& skinnedDepth = Made(skinnedDepth_, kSkinnedDepthShader);
        skinnedDepth.Use();
        glUniformMatrix4fv(skinnedDepth.Uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(lightViewProjection_));
        int modelAt = skinnedDepth.Uniform("uModel"), jointsAt = skinnedDepth.Uniform("uJoints");
        for (const WorldItem* it : skinnedItems_) {
            if (!it->castsShadow) continue;
            auto& gpu = skinnedMeshes_[it->mesh->skin.get()];
            if (!gpu) gpu = std::make_unique<SkinnedMesh>(*it->mesh->skin);
            const auto& joints = *it->joints;
            int count = std::min(static_cast<int>(joints.size()), ModelFile::kMaxJoints);
            glUniformMatrix4fv(modelAt, 1, GL_FALSE, glm::value_ptr(it->world));
            glUniformMatrix4fv(jointsAt, count, GL_FALSE, glm::value_ptr(joints[0]));
            gpu->Draw();
            ++drawCalls_;
            ++shadowDraws_;
        }
    }
    VertexArray::Unbind();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, view.framebuffer);
    glViewport(0, 0, view.width, view.height);
}

void WorldRenderer::PrepareShaders() {
    for (unsigned features : {kLitShadowed, kLitShadowed | kLitTextured, kLitShadowed | kLitGlossy})
        MadeLit(LitPlacement::InWorld, features);
    MadeLit(LitPlacement::PerCopy, kLitShadowed);
    MadeLit(LitPlacement::ByJoints, kLitShadowed);
    Made(depth_, kDepthShader);
    Made(instancedDepth_, kInstancedDepthShader);
    Made(skinnedDepth_, kSkinnedDepthShader);
}

WorldRenderer::LitProgram& WorldRenderer::MadeLit(LitPlacement placement, unsigned features) {
    LitProgram& lit = lit_[static_cast<int>(placement)][features];
    if (lit.program) return lit;
    lit.program = std::make_unique<ShaderProgram>(LitShader(placement, features).source());
    const ShaderProgram& p = *lit.program;
    lit.color = p.Uniform("uColor"), lit.uvOffset = p.Uniform("uUvOffset"),
    lit.uvScale = p.Uniform("uUvScale");
    lit.gloss = p.Uniform("uGloss"), lit.model = p.Uniform("uModel"), lit.joints = p.Uniform("uJoints");
    return lit;
}

ShaderProgram& WorldRenderer::Made(std::unique_ptr<ShaderProgram>& program, const ShaderSource& source) {
    if (!program) program = std::make_unique<ShaderProgram>(source);
    return *program;
}

void WorldRenderer::BeginLit() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // meshes wind counter-clockwise in a right-handed frame; the world is left-handed
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMaps_[shadowSlot_]);
    glActiveTexture(GL_TEXTURE0);
}

const WorldRenderer::LitProgram& WorldRenderer::UseLit(LitPlacement placement, const WorldItem* material,
                                                       const WorldView& view) {
    unsigned features = view.shadows ? kLitShadowed : 0;
    if (material) features |= (material->texture ? kLitTextured : 0) | (material->gloss > 0 ? kLitGlossy : 0);
    LitProgram& lit = MadeLit(placement, features);
    const ShaderProgram& program = *lit.program;
    program.Use();
    if (lit.preparedFor == frame_) return lit;
    lit.preparedFor = frame_;  // the frame's uniforms, once a frame
    glm::mat4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(program.Uniform("uLightDirection"), 1, glm::value_ptr(glm::normalize(view.lightDirection)));
    glm::vec3 light = view.lightColor * view.lightIntensity;
    glUniform3fv(program.Uniform("uLightColor"), 1, glm::value_ptr(light));
    glUniform3fv(program.Uniform("uAmbient"), 1, glm::value_ptr(view.ambient));
    glUniform3fv(program.Uniform("uEye"), 1, glm::value_ptr(view.eye));
    glUniform3fv(program.Uniform("uFogColor"), 1, glm::value_ptr(view.fogColor));
    glUniform2f(program.Uniform("uFog"), view.fogStart, view.fogEnd);
    glUniform1i(program.Uniform("uTexture"), 0);
    glUniformMatrix4fv(program.Uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection_));
    glUniform1i(program.Uniform("uShadowMap"), 1);
    glUniform1f(program.Uniform("uShadowBias"), 0.0015f);
    glUniform1f(lit.gloss, 0);
    return lit;
}

void WorldRenderer::SetMaterial(const LitProgram& lit, const WorldItem& m) {
    glUniform4fv(lit.color, 1, glm::value_ptr(m.color));
    glUniform2fv(lit.uvOffset, 1, glm::value_ptr(m.uvOffset));
    glUniform2fv(lit.uvScale, 1, glm::value_ptr(m.uvScale));
    glUniform1f(lit.gloss, m.gloss);
    if (m.texture) m.texture->Bind(0);
}

void WorldRenderer::DrawSkinned(const WorldView& view) {
    if (skinnedItems_.empty()) return;
    BeginLit();
    const LitProgram& lit = UseLit(LitPlacement::ByJoints, nullptr, view);
    int colorAt = lit.color, modelAt = lit.model, jointsAt = lit.joints;
    for (const WorldItem* it : skinnedItems_) {
        const ModelData* model = it->mesh->skin.get();
        auto& gpu = skinnedMeshes_[model];
        if (!gpu) gpu = std::make_unique<SkinnedMesh>(*model);
        const auto& joints = *it->joints;
        int count = std::min(static_cast<int>(joints.size()), ModelFile::kMaxJoints);
        glUniform4fv(colorAt, 1, glm::value_ptr(it->color));
        glUniformMatrix4fv(modelAt, 1, GL_FALSE, glm::value_ptr(it->world));
        glUniformMatrix4fv(jointsAt, count, GL_FALSE, glm::value_ptr(joints[0]));
        gpu->Draw();
        ++drawCalls_;
        triangles_ += static_cast<int>(model->indices.size() / 3);
    }
}

void WorldRenderer::DrawBatches(const WorldView& view, bool blended) {
    BeginLit();
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    const float reach = Reach(view);
    for (const QueuedDraw& d : draws_) {
        const WorldItem& m = *d.material;
        if ((m.color.a < 1) != blended) continue;
        SetMaterial(UseLit(LitPlacement::InWorld, &m, view), m);
        if (d.batch->Draw(WorldBatch::View::Camera, cameraFrustum_, view.eye, reach)) ++drawCalls_;
        triangles_ += d.batch->drawnTriangles();
    }
    VertexArray::Unbind();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
}

void WorldRenderer::Lap(const char* pass) {
    if (timer_) timer_->Lap(pass);
}

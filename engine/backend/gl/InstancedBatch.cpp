/*
 * Keeps one mesh in GPU buffers and decides, for each view, which placements to draw and in which
 * version. The constructor measures the mesh, uploads its versions and builds a vertex array for
 * each view and version. Show culls the placements into a near and a far list, and Send uploads a
 * list when its hash differs from the last one sent. Draw uses the counts and buffers that the
 * last Show left, so Show must come first for a view.
 */
#include "engine/backend/gl/InstancedBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/backend/gl/Frustum.h"
#include "engine/backend/gl/Gl.h"
#include "engine/backend/gl/MeshData.h"

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

}  // namespace

// Fills two buffers that the caller owns. The vertex array is only temporary: deleting it leaves
// the element buffer and its data alive, for Bind to attach to the lasting arrays.
InstancedBatch::Shape InstancedBatch::Upload(const MeshData& mesh) {
    Shape shape;
    shape.indexCount = static_cast<int>(mesh.indices.size());
    glGenBuffers(1, &shape.vertices);
    glGenBuffers(1, &shape.indices);
    glBindBuffer(GL_ARRAY_BUFFER, shape.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The element buffer takes its data once a vertex array is bound (it belongs to the array's state).
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    return shape;
}

// A vertex array notes which buffer is bound to GL_ARRAY_BUFFER when an attribute is described, so
// the mesh's vertices are bound before its layout and the placements before the matrix columns.
void InstancedBatch::Bind(Copies& copies, const Shape& shape) {
    glGenVertexArrays(1, &copies.vao);
    glGenBuffers(1, &copies.buffer);
    glBindVertexArray(copies.vao);
    glBindBuffer(GL_ARRAY_BUFFER, shape.vertices);
    VertexArray::Describe(sizeof(MeshVertex), kMeshVertexLayout);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.indices);
    // The placement: a matrix is four vec4 attributes, stepped once per copy.
    glBindBuffer(GL_ARRAY_BUFFER, copies.buffer);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(4 + column);
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(sizeof(glm::vec4) * column));
        glVertexAttribDivisor(4 + column, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

InstancedBatch::InstancedBatch(const MeshData& mesh, const MeshData* far)
    : hasFar_(far && !far->indices.empty()) {
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const MeshVertex& v : mesh.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    // The centre is the middle of the bounding box, and the radius reaches the vertex farthest
    // from it. The far version is culled with this same sphere.
    if (!mesh.vertices.empty()) {
        centre_ = (lo + hi) * 0.5f;
        for (const MeshVertex& v : mesh.vertices)
            radius_ = std::max(radius_, glm::length(v.position - centre_));
    }
    near_ = Upload(mesh);
    if (hasFar_) far_ = Upload(*far);
    for (auto& view : copies_) {
        Bind(view[0], Version(false));
        Bind(view[1], Version(true));
    }
}

InstancedBatch::~InstancedBatch() {
    for (auto& view : copies_)
        for (Copies& copies : view) {
            glDeleteBuffers(1, &copies.buffer);
            glDeleteVertexArrays(1, &copies.vao);
        }
    for (Shape* shape : {&near_, &far_}) {
        glDeleteBuffers(1, &shape->indices);
        glDeleteBuffers(1, &shape->vertices);
    }
}

bool InstancedBatch::Show(View view, const std::vector<glm::mat4>& placements, const Frustum& frustum,
                          const glm::vec3& eye, float reach, bool nearestFirst, float focal) {
    Copies& near = Of(view, false);
    Copies& far = Of(view, true);
    near.chosen.clear();
    far.chosen.clear();
    for (size_t i = 0; i < placements.size(); ++i) {
        const glm::mat4& m = placements[i];
        glm::vec3 centre(m * glm::vec4(centre_, 1));
        // The sphere must still enclose a copy stretched unevenly, so the longest axis counts:
        // scales of 1, 3 and 2 triple the radius.
        float scale = std::max(
            {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
        float radius = radius_ * scale, distance = glm::distance(centre, eye);
        // Reach is measured to the sphere's near side: with a radius of 5 and a reach of 100, a
        // copy 104 away stays and one 106 away goes.
        if (reach > 0 && distance - radius > reach) continue;
        if (!frustum.SeesSphere(centre, radius)) continue;
        // Compares the width in pixels, 2 * radius * focal / distance, without dividing. With
        // radius 2 and focal 800 the left side is 3200: at distance 50 the limit is 2800 and the
        // copy stays near, at 60 it is 3360 and the copy goes far. A camera inside the sphere gets
        // the near version.
        bool small =
            view == View::Sun || (distance > radius && 2 * radius * focal < kFarBelowPixels * distance);
        (hasFar_ && small ? far : near).chosen.emplace_back(distance, static_cast<uint32_t>(i));
    }
    // Both calls stand apart from the || so that a change in the near list cannot skip sending the
    // far one.
    bool sentNear = Send(near, placements, nearestFirst);
    bool sentFar = Send(far, placements, nearestFirst);
    return sentNear || sentFar;
}

bool InstancedBatch::Send(Copies& copies, const std::vector<glm::mat4>& placements, bool nearestFirst) {
    if (nearestFirst) std::sort(copies.chosen.begin(), copies.chosen.end());
    // The hash covers the number, order and matrices of the chosen copies but not their distances,
    // so an eye that moves without changing the choice or the order causes no upload.
    uint64_t signature = Mix(0, copies.chosen.size());
    for (const auto& [distance, i] : copies.chosen) {
        signature = Mix(signature, i);
        const float* f = &placements[i][0][0];
        for (int k = 0; k < 16; ++k) {
            uint32_t bits;
            std::memcpy(&bits, f + k, sizeof bits);
            signature = Mix(signature, bits);
        }
    }
    if (signature == copies.signature) return false;
    // One scratch list serves every view and version, because glBufferData copies the data before
    // it returns.
    sent_.clear();
    for (const auto& [distance, i] : copies.chosen) sent_.push_back(placements[i]);
    glBindBuffer(GL_ARRAY_BUFFER, copies.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sent_.size() * sizeof(glm::mat4)), sent_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    copies.count = static_cast<int>(sent_.size());
    copies.signature = signature;
    return true;
}

int InstancedBatch::triangles(View view) const {
    return (Of(view, false).count * Version(false).indexCount +
            Of(view, true).count * Version(true).indexCount) /
           3;
}

int InstancedBatch::Draw(View view) const {
    int calls = 0;
    for (bool far : {false, true}) {
        const Copies& copies = Of(view, far);
        if (copies.count == 0) continue;
        glBindVertexArray(copies.vao);
        glDrawElementsInstanced(GL_TRIANGLES, Version(far).indexCount, GL_UNSIGNED_INT, nullptr,
                                copies.count);
        ++calls;
    }
    return calls;
}

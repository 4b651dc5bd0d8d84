#include "engine/backend/gl/WorldBatch.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat3x3.hpp>

#include "engine/backend/gl/Gl.h"
#include "engine/backend/gl/MeshData.h"
#include "engine/backend/gl/WorldRenderer.h"

WorldBatch::WorldBatch()
    : stream_(sizeof(MeshVertex),
              {
                  {3, VertexAttribute::Kind::Float, offsetof(MeshVertex, position)},
                  {3, VertexAttribute::Kind::Float, offsetof(MeshVertex, normal)},
                  {2, VertexAttribute::Kind::Float, offsetof(MeshVertex, uv)},
                  {4, VertexAttribute::Kind::UnitByte, offsetof(MeshVertex, color)},
              },
              true) {}

void WorldBatch::Build(const std::vector<WorldItem>& items, const std::vector<size_t>& order, size_t first,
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
                                glm::normalize(normalMatrix * v.normal), v.uv, v.color});
        // A mirrored transform turns the triangles inside out: wind them back.
        bool mirrored = glm::determinant(glm::mat3(it.world)) < 0;
        const auto& src = it.mesh->indices;
        for (size_t i = 0; i + 2 < src.size(); i += 3) {
            indices.push_back(base + src[i]);
            indices.push_back(base + src[mirrored ? i + 2 : i + 1]);
            indices.push_back(base + src[mirrored ? i + 1 : i + 2]);
        }
    }
    stream_.Bind();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    VertexArray::Unbind();
    indexCount_ = static_cast<int>(indices.size());
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const MeshVertex& v : vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    extent_ = vertices.empty() ? 0 : glm::length(hi - lo);
}

void WorldBatch::Draw() const {
    stream_.Bind();
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

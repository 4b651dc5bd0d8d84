/*
 * Merges the meshes of a run of items into one world-space vertex stream and draws the parts a
 * view can see. Build transforms the vertices, measures their bounds and, when these span more
 * than one cell, groups the triangles by cell. Draw then picks the visible cells, sorts them by
 * distance and refills that view's index buffer if the choice differs from the last one. Both
 * views and the full index list share one vertex array, so whoever uploads or draws cells first
 * binds the index buffer it means.
 */
#include "engine/backend/gl/WorldBatch.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat3x3.hpp>

#include "engine/backend/gl/Frustum.h"
#include "engine/backend/gl/Gl.h"
#include "engine/backend/gl/MeshData.h"
#include "engine/backend/gl/WorldRenderer.h"

WorldBatch::WorldBatch()
    : stream_(sizeof(MeshVertex), kMeshVertexLayout, true) {}

void WorldBatch::Build(const std::vector<WorldItem>& items, const std::vector<size_t>& order, size_t first,
                       size_t last) {
    // Scratch space that keeps its capacity from one build to the next, shared by the batches
    // built on a thread.
    static thread_local std::vector<MeshVertex> vertices;
    static thread_local std::vector<uint32_t> indices;
    vertices.clear();
    indices.clear();
    for (size_t k = first; k < last; ++k) {
        const WorldItem& it = items[order[k]];
        // The inverse transpose keeps normals at right angles to their surface under uneven
        // scaling: with x scaled by 2, (1, 1, 0) becomes (0.5, 1, 0), which is then normalized.
        glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(it.world));
        // Mesh indices count from the mesh's own first vertex; after 100 merged vertices, index 3
        // becomes 103.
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
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const MeshVertex& v : vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    extent_ = vertices.empty() ? 0 : glm::length(hi - lo);
    lo_ = lo, hi_ = hi;

    // Cells of the ground, each triangle in the cell of its centre.
    cells_.clear();
    indices_.clear();
    // A width of 70 metres gives 70 / 32 = 2, plus 1, so 3 cells. The cap of 256 a side bounds the
    // table; triangles beyond it fall into the edge cells through the clamps below.
    const int across = vertices.empty() ? 1 : std::clamp(static_cast<int>((hi.x - lo.x) / kCell) + 1, 1, 256);
    const int deep = vertices.empty() ? 1 : std::clamp(static_cast<int>((hi.z - lo.z) / kCell) + 1, 1, 256);
    // With a single cell cells_ stays empty, which tells Draw to use the whole index stream.
    if (across * deep > 1) {
        static thread_local std::vector<int> cellOf, starts;
        const size_t triangles = indices.size() / 3;
        const size_t cells = static_cast<size_t>(across * deep);
        cellOf.resize(triangles);
        starts.assign(cells + 1, 0);
        for (size_t t = 0; t < triangles; ++t) {
            glm::vec3 centre = (vertices[indices[3 * t]].position + vertices[indices[3 * t + 1]].position +
                                vertices[indices[3 * t + 2]].position) /
                               3.0f;
            int x = std::clamp(static_cast<int>((centre.x - lo.x) / kCell), 0, across - 1);
            int z = std::clamp(static_cast<int>((centre.z - lo.z) / kCell), 0, deep - 1);
            cellOf[t] = z * across + x;
            // Counts go one slot too far along, so that the running sum turns them into starts: 2,
            // 0 and 3 triangles give 0, 2, 2, 5, and the cells' first indices are 0, 6 and 6.
            ++starts[static_cast<size_t>(cellOf[t]) + 1];
        }
        for (size_t i = 0; i < cells; ++i) starts[i + 1] += starts[i];
        std::vector<Cell> all(cells, Cell{0, 0, glm::vec3(1e30f), glm::vec3(-1e30f)});
        for (size_t i = 0; i < cells; ++i) all[i].first = 3 * starts[i];
        indices_.resize(indices.size());
        for (size_t t = 0; t < triangles; ++t) {
            // The cell's count doubles as the write position, so triangles keep their order within
            // a cell. The bounds grow by whole triangles and may reach past the cell's square, so
            // a triangle that overhangs is not culled too early.
            Cell& cell = all[static_cast<size_t>(cellOf[t])];
            size_t at = static_cast<size_t>(cell.first + cell.count);
            for (size_t k = 0; k < 3; ++k) {
                uint32_t index = indices[3 * t + k];
                indices_[at + k] = index;
                cell.lo = glm::min(cell.lo, vertices[index].position);
                cell.hi = glm::max(cell.hi, vertices[index].position);
            }
            cell.count += 3;
        }
        for (const Cell& cell : all)
            if (cell.count > 0) cells_.push_back(cell);
        // Cell numbers now mean other triangles, so an old signature could match by number and
        // draw stale indices; resetting it makes the next Draw refill.
        for (Stream& view : views_) {
            if (!view.buffer) glGenBuffers(1, &view.buffer);
            view.signature = ~0ull;
        }
    }

    stream_.Bind();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream_.indexBuffer());  // a view may have bound its own
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    VertexArray::Unbind();
    indexCount_ = static_cast<int>(indices.size());
}

// The views' index buffers are made outside stream_, which frees only its own.
WorldBatch::~WorldBatch() {
    for (Stream& view : views_)
        if (view.buffer) glDeleteBuffers(1, &view.buffer);
}

bool WorldBatch::Draw(View which, const Frustum& frustum, const glm::vec3& eye, float reach) {
    // Cleared first, so a batch that is not seen reports no triangles.
    drawn_ = 0;
    if (cells_.empty()) {
        if (!frustum.SeesBox(lo_, hi_)) return false;
        stream_.Bind();
        glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
        drawn_ = indexCount_;
        return true;
    }
    seen_.clear();
    for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
        const Cell& c = cells_[static_cast<size_t>(i)];
        if (!frustum.SeesBox(c.lo, c.hi)) continue;
        // Clamping the eye to the box gives the box's nearest point: an eye at x = 10 before a box
        // from 32 to 64 is 22 away along x, and an eye inside is at 0.
        float distance = glm::distance(glm::clamp(eye, c.lo, c.hi), eye);
        if (reach > 0 && distance > reach) continue;
        seen_.emplace_back(distance, i);
    }
    if (seen_.empty()) return false;
    // Equal distances are ordered by cell number, so the same view gives the same order and
    // signature.
    std::sort(seen_.begin(), seen_.end());
    // Hashes the cell numbers in order but not the distances: the eye can move without a new
    // upload until a cell enters, leaves or changes place.
    uint64_t signature = seen_.size();
    for (const auto& [distance, i] : seen_)
        signature ^= static_cast<uint64_t>(i) + 0x9e3779b97f4a7c15ull + (signature << 6) + (signature >> 2);
    Stream& view = views_[which == View::Camera ? 0 : 1];
    stream_.Bind();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, view.buffer);  // the array's index stream, for this view
    if (signature != view.signature) {
        chosen_.clear();
        for (const auto& [distance, i] : seen_) {
            const Cell& c = cells_[static_cast<size_t>(i)];
            chosen_.insert(chosen_.end(), indices_.begin() + c.first, indices_.begin() + c.first + c.count);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(chosen_.size() * sizeof(uint32_t)),
                     chosen_.data(), GL_STREAM_DRAW);
        view.count = static_cast<int>(chosen_.size());
        view.signature = signature;
    }
    glDrawElements(GL_TRIANGLES, view.count, GL_UNSIGNED_INT, nullptr);
    drawn_ = view.count;
    return true;
}

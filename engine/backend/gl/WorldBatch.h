#pragma once
// One material's meshes of a frame, moved into world space and held on the GPU as one vertex and
// index stream, drawn with one call. The world renderer keeps a batch while what it was built from
// stays the same.
//
// A batch wider than a cell (the ground, the track, the course's fences) keeps its triangles sorted
// into square cells of the ground, each with its bounds. A view (the camera's, the sun's) gets an
// index stream of its own made of the cells it sees, nearest first, still drawn with one call: what
// lies behind the camera, beyond the shadow map's square or past the end of the fog costs nothing,
// and the near ground is drawn before the far so the depth test turns away what it hides. A view's
// stream is made again only when the cells it sees change.

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/backend/gl/VertexArray.h"

class Frustum;
struct WorldItem;

class WorldBatch {
public:
    WorldBatch();
    ~WorldBatch();
    WorldBatch(const WorldBatch&) = delete;
    WorldBatch& operator=(const WorldBatch&) = delete;

    // Refills the buffers with items[order[first]] .. items[order[last - 1]].
    void Build(const std::vector<WorldItem>& items, const std::vector<size_t>& order, size_t first,
               size_t last);
    enum class View { Camera, Sun };
    // The cells `frustum` sees, nearest `eye` first, none further than `reach` (metres; <= 0: no
    // limit); false (and nothing drawn) when it sees none.
    bool Draw(View view, const Frustum& frustum, const glm::vec3& eye, float reach = 0);
    int drawnTriangles() const { return drawn_ / 3; }  // by the last Draw

    static constexpr float kCell = 32;  // metres a side

    int indexCount() const { return indexCount_; }
    int cellCount() const { return static_cast<int>(cells_.size()); }
    float extent() const { return extent_; }  // diagonal of its bounding box, metres

    uint64_t signature = 0;  // of the meshes and matrices it was built from
    long lastUsed = 0;       // the renderer's frame number

private:
    struct Cell {
        int first, count;  // in indices_
        glm::vec3 lo, hi;  // bounds of its triangles
    };
    struct Stream {
        unsigned buffer = 0;
        int count = 0;
        uint64_t signature = ~0ull;  // of the cells it holds
    };
    VertexArray stream_;
    std::vector<Cell> cells_;
    std::vector<uint32_t> indices_;  // by cell, kept while there are cells to choose from
    Stream views_[2];
    std::vector<std::pair<float, int>> seen_;  // reused: distance, cell
    std::vector<uint32_t> chosen_;             // reused
    int indexCount_ = 0;
    int drawn_ = 0;  // indices, by the last Draw
    float extent_ = 0;
    glm::vec3 lo_{0}, hi_{0};  // bounds of all of it
};

#pragma once
// One material's meshes of a frame, moved into world space and held on the GPU as one vertex and
// index stream, drawn with one call. The world renderer keeps a batch while what it was built from
// stays the same.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/backend/gl/VertexArray.h"

struct WorldItem;

class WorldBatch {
public:
    WorldBatch();

    // Refills the buffers with items[order[first]] .. items[order[last - 1]].
    void Build(const std::vector<WorldItem>& items, const std::vector<size_t>& order, size_t first,
               size_t last);
    void Draw() const;

    int indexCount() const { return indexCount_; }
    float extent() const { return extent_; }  // diagonal of its bounding box, metres

    uint64_t signature = 0;  // of the meshes and matrices it was built from
    long lastUsed = 0;       // the renderer's frame number

private:
    VertexArray stream_;
    int indexCount_ = 0;
    float extent_ = 0;
};

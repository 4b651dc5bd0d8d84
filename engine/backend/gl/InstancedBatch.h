#pragma once
// Many copies of one mesh in one material (the trees, fences, rocks beside a course): the mesh once
// on the GPU in its own space, one placement matrix per copy, drawn with one instanced call. The
// world renderer keeps it while the copies stay where they are.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

struct MeshData;

class InstancedBatch {
public:
    explicit InstancedBatch(const MeshData& mesh);
    ~InstancedBatch();
    InstancedBatch(const InstancedBatch&) = delete;
    InstancedBatch& operator=(const InstancedBatch&) = delete;

    void SetInstances(const std::vector<glm::mat4>& placements);
    void Draw() const;

    uint64_t signature = 0;  // of the placements it holds
    long lastUsed = 0;       // the renderer's frame number

private:
    unsigned vao_ = 0, vertices_ = 0, indices_ = 0, instances_ = 0;
    int indexCount_ = 0;
    int instanceCount_ = 0;
};

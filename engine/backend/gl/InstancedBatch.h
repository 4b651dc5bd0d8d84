#pragma once
// Many copies of one mesh in one material (the trees, fences, rocks beside a course): the mesh once
// on the GPU in its own space, one placement matrix per copy, drawn with one instanced call. The
// world renderer keeps it while the copies stay where they are.
//
// Each view (the camera's, the sun's for the shadow map) is sent only the copies its frustum sees,
// the camera's nearest first so that the depth test turns away what they hide before it is shaded.
// A view's copies are sent again only when the choice or the copies change.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

class Frustum;
struct MeshData;

class InstancedBatch {
public:
    enum class View { Camera, Sun };

    explicit InstancedBatch(const MeshData& mesh);
    ~InstancedBatch();
    InstancedBatch(const InstancedBatch&) = delete;
    InstancedBatch& operator=(const InstancedBatch&) = delete;

    // Chooses the copies of `placements` that `frustum` sees, not further from `eye` than `reach`
    // (metres; <= 0: no limit); nearest first when `nearestFirst`. True when that sent new copies.
    bool Show(View view, const std::vector<glm::mat4>& placements, const Frustum& frustum,
              const glm::vec3& eye, float reach, bool nearestFirst);
    void Draw(View view) const;  // nothing when the view has no copies
    int shown(View view) const { return views_[Index(view)].count; }

    long lastUsed = 0;  // the renderer's frame number

private:
    struct Copies {
        unsigned vao = 0, buffer = 0;
        int count = 0;
        uint64_t signature = ~0ull;  // of what the buffer holds
    };
    static int Index(View view) { return view == View::Camera ? 0 : 1; }

    unsigned vertices_ = 0, indices_ = 0;
    int indexCount_ = 0;
    glm::vec3 centre_{0};  // of the mesh's bounding sphere, in its own space
    float radius_ = 0;
    Copies views_[2];
    std::vector<std::pair<float, uint32_t>> chosen_;  // reused: distance, copy
    std::vector<glm::mat4> sent_;                     // reused
};

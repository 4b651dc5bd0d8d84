#pragma once
// Many copies of one mesh in one material (the trees, fences, rocks beside a course): the mesh once
// on the GPU in its own space, one placement matrix per copy, drawn with one instanced call. The
// world renderer keeps it while the copies stay where they are.
//
// Each view (the camera's, the sun's for the shadow map) is sent only the copies its frustum sees,
// the camera's nearest first so that the depth test turns away what they hide before it is shaded.
// A view's copies are sent again only when the choice or the copies change.
//
// A mesh may come with a far version (fewer triangles, the same outline and colours): the camera's
// copies that look small on the screen take it, as do all of the sun's (a shadow needs only the
// outline). A software GPU shades and bins every triangle on the game's own thread, so the trees
// beyond the first few and the coins down the course cost a fraction of what they did.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

class Frustum;
struct MeshData;

class InstancedBatch {
public:
    enum class View { Camera, Sun };

    // Copies whose bounding sphere spans fewer pixels across than this take the far version.
    static constexpr float kFarBelowPixels = 56;

    InstancedBatch(const MeshData& mesh, const MeshData* far);  // far: null for none
    ~InstancedBatch();
    InstancedBatch(const InstancedBatch&) = delete;
    InstancedBatch& operator=(const InstancedBatch&) = delete;

    // Chooses the copies of `placements` that `frustum` sees, not further from `eye` than `reach`
    // (metres; <= 0: no limit); nearest first when `nearestFirst`. `focal` is how many pixels a metre
    // spans a metre from the eye, which says how big a copy looks. True when that sent new copies.
    bool Show(View view, const std::vector<glm::mat4>& placements, const Frustum& frustum,
              const glm::vec3& eye, float reach, bool nearestFirst, float focal);
    int Draw(View view) const;  // the draw calls it made: none when the view has no copies
    int shown(View view) const { return Of(view, false).count + Of(view, true).count; }
    int shownFar(View view) const { return Of(view, true).count; }  // of those, in the far version
    int triangles(View view) const;                                 // what Draw sends for the view

    long lastUsed = 0;  // the renderer's frame number

private:
    struct Shape {  // a version of the mesh on the GPU
        unsigned vertices = 0, indices = 0;
        int indexCount = 0;
    };
    struct Copies {  // a view's copies in one version
        unsigned vao = 0, buffer = 0;
        int count = 0;
        uint64_t signature = ~0ull;                      // of what the buffer holds
        std::vector<std::pair<float, uint32_t>> chosen;  // reused: distance, copy
    };
    static Shape Upload(const MeshData& mesh);
    const Shape& Version(bool far) const { return far && hasFar_ ? far_ : near_; }  // the near one if none
    static void Bind(Copies& copies, const Shape& shape);
    const Copies& Of(View view, bool far) const { return copies_[view == View::Camera ? 0 : 1][far ? 1 : 0]; }
    Copies& Of(View view, bool far) { return copies_[view == View::Camera ? 0 : 1][far ? 1 : 0]; }
    bool Send(Copies& copies, const std::vector<glm::mat4>& placements, bool nearestFirst);

    Shape near_, far_;
    bool hasFar_ = false;
    glm::vec3 centre_{0};  // of the mesh's bounding sphere, in its own space
    float radius_ = 0;
    Copies copies_[2][2];          // by view, then near / far
    std::vector<glm::mat4> sent_;  // reused
};

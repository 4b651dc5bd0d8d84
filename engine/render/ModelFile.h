#pragma once
// A glTF 2.0 model (assets/models/NAME.glb or .gltf) read into one triangle list for the renderer:
// every primitive of the first mesh found on a node, with positions, normals, vertex colours
// (COLOR_0 times the primitive's base colour) and, for a skinned mesh, the four joints and weights
// of each vertex and the skin's joints (name, parent, inverse bind matrix). Front faces are
// counter-clockwise, as glTF has them; units are metres, +Y up, +Z forward. Parsing only: the
// renderer uploads it, tests read it.

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

struct ModelVertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    glm::vec4 color{1};
    std::array<uint8_t, 4> joints{};  // indices into ModelData::joints
    glm::vec4 weights{0};             // sum to 1 on a skinned mesh
};

struct ModelJoint {
    std::string name;
    int parent = -1;               // index in ModelData::joints, -1 for a root of the skin
    glm::mat4 inverseBind{1};      // model space to the joint's space at rest
    glm::vec3 restTranslation{0};  // from the parent joint (or the model's origin)
};

struct ModelData {
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;   // three per triangle
    std::vector<ModelJoint> joints;  // empty: a rigid model

    bool skinned() const { return !joints.empty(); }
    int JointIndex(const std::string& name) const;  // -1 for none
};

class ModelFile {
public:
    // The most joints a skinned model may have: the renderer's joint uniform array holds this many.
    static constexpr int kMaxJoints = 48;

    // Throws std::runtime_error naming the file and what is wrong.
    static ModelData Load(const std::string& path);
    static bool IsModelName(const std::string& name);  // ends in .glb or .gltf
};

#pragma once
// Poses a skinned model from the scene: each joint of the model's skin is the object of that name
// under the mesh renderer's object (Root, Body, Neck, ... as the model names them), so whatever
// turns those objects (the horse's animator) poses the mesh. The joint matrices take a vertex from
// the model at rest to the model as posed, both in the mesh object's own space; the GPU blends them
// by the vertex's weights, and Deform does the same on the CPU.

#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/scene/Handle.h"

class GameObject;
struct ModelData;
struct ModelVertex;

class SkinPose {
public:
    // Finds the joints under `root` (the mesh's object) by name; a joint not found stays at rest.
    void Bind(GameObject* root, const ModelData& model);
    bool boundTo(const GameObject* root, const ModelData* model) const;

    // The joint matrices for the joints' transforms this frame.
    const std::vector<glm::mat4>& Update();
    const std::vector<glm::mat4>& matrices() const { return matrices_; }

    static glm::vec3 Deform(const ModelVertex& v, const std::vector<glm::mat4>& joints);

private:
    Handle<GameObject> root_;
    const ModelData* model_ = nullptr;
    std::vector<Handle<GameObject>> joints_;
    std::vector<glm::mat4> matrices_;
};

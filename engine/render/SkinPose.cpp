/*
 * Turns the transforms of named scene objects into joint matrices for a skinned mesh. Bind looks
 * the objects up once, and Update then reads their current transforms through handles.
 */
#include "engine/render/SkinPose.h"

#include <glm/matrix.hpp>
#include <string>

#include "engine/render/ModelFile.h"
#include "engine/scene/GameObject.h"

namespace {

// Depth first, so the first match in child order wins when names repeat.
GameObject* FindIn(GameObject* root, const std::string& name) {
    if (root->name == name) return root;
    for (GameObject* child : root->children())
        if (GameObject* found = FindIn(child, name)) return found;
    return nullptr;
}

}  // namespace

void SkinPose::Bind(GameObject* root, const ModelData& model) {
    root_ = Handle<GameObject>(root);
    // Only the address is kept, so the model must outlive this binding.
    model_ = &model;
    joints_.clear();
    // A missing joint still takes an entry, keeping indices in step with the model's joints.
    for (const ModelJoint& joint : model.joints)
        joints_.emplace_back(root ? FindIn(root, joint.name) : nullptr);
    matrices_.assign(model.joints.size(), glm::mat4(1));
}

bool SkinPose::boundTo(const GameObject* root, const ModelData* model) const {
    return root && root_.Get() == root && model_ == model;
}

const std::vector<glm::mat4>& SkinPose::Update() {
    GameObject* root = root_.Get();
    if (!root || !model_) return matrices_;
    glm::mat4 toMesh = glm::inverse(root->transform.worldMatrix());
    for (size_t j = 0; j < joints_.size(); ++j) {
        GameObject* joint = joints_[j].Get();
        // Read from right to left: rest pose to joint space, out to the world, then back into the
        // mesh object's space.
        matrices_[j] =
            joint ? toMesh * joint->transform.worldMatrix() * model_->joints[j].inverseBind : glm::mat4(1);
    }
    return matrices_;
}

glm::vec3 SkinPose::Deform(const ModelVertex& v, const std::vector<glm::mat4>& joints) {
    glm::mat4 blend(0);
    for (int k = 0; k < 4; ++k)
        if (v.weights[k] > 0) blend += joints[v.joints[k]] * v.weights[k];
    return glm::vec3(blend * glm::vec4(v.position, 1));
}

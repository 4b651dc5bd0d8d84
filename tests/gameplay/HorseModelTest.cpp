// The horses of the gameplay scene against their models: each draws its generated .glb, and every
// joint of the model's skin has its object under the horse, where the gait model turns it and the
// renderer reads it (a model regenerated with joints the scene lacks would stand stiff).
#include <gmock/gmock.h>

#include <functional>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelFile.h"
#include "gameplay/GamePlayFixture.h"

namespace {

GameObject* FindUnder(GameObject* root, const std::string& name) {
    if (root->name == name) return root;
    for (GameObject* child : root->children())
        if (GameObject* found = FindUnder(child, name)) return found;
    return nullptr;
}

TEST_F(GamePlayTest, EveryHorseCarriesTheJointsOfItsModel) {
    Boot();
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Horse" + std::to_string(i);
        GameObject* horse = Find("Player/" + name);
        ASSERT_NE(horse, nullptr) << name;
        auto* renderer = horse->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << name;
        EXPECT_EQ(renderer->mesh, "models/" + name + ".glb");
        ModelData model = ModelFile::Load(Assets::PathOf(renderer->mesh));
        for (const ModelJoint& joint : model.joints) {
            GameObject* o = FindUnder(horse, joint.name);
            ASSERT_NE(o, nullptr) << name << " lacks joint " << joint.name;
            GameObject* parent =
                joint.parent >= 0 ? FindUnder(horse, model.joints[joint.parent].name) : horse;
            EXPECT_EQ(o->transform.parent(), &parent->transform)
                << name << ": " << joint.name << " hangs elsewhere";
        }
    }
}

}  // namespace

// Render data in scene files, and the registry of active render components the window reads.
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "support/EngineFixture.h"

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

namespace {

std::vector<std::string> MeshNames() {
    std::vector<std::string> names;
    for (MeshRenderer* m : RenderRegistry::meshRenderers()) names.push_back(m->gameObject()->name);
    return names;
}

GameObject* ObjectNamed(const std::string& name) {
    for (GameObject* o : AllObjects())
        if (o->name == name) return o;
    return nullptr;
}

class RenderDataTest : public EngineTest {};

}  // namespace

TEST_F(RenderDataTest, TheSampleSceneCarriesCameraLightAndMaterials) {
    SceneManager::RegisterScene("RenderSample",
                                std::string(GALLOP_TESTS_DIR) + "/scenarios/scenes/RenderSample.scene.json");
    SceneManager::LoadSceneNow("RenderSample");

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject()->name, "Main Camera");
    EXPECT_FLOAT_EQ(cam->fieldOfView, 55);
    EXPECT_FLOAT_EQ(cam->fogEnd, 180);
    EXPECT_FLOAT_EQ(cam->skyColor.b, 0.9f);

    ASSERT_EQ(RenderRegistry::lights().size(), 1u);
    DirectionalLight* sun = RenderRegistry::lights()[0];
    EXPECT_FLOAT_EQ(sun->intensity, 1.1f);
    EXPECT_LT(sun->direction().y, 0);  // pitched down 50 degrees: the light falls

    EXPECT_THAT(MeshNames(), UnorderedElementsAre("Ground", "River", "Coin"));  // the tree is inactive
    MeshRenderer* river = ObjectNamed("River")->GetComponent<MeshRenderer>();
    EXPECT_EQ(river->mesh, "plane");
    EXPECT_EQ(river->material.texture, "textures/water.png");
    EXPECT_EQ(river->material.textureOffset, (Vec2{0, 0.25f}));
    EXPECT_EQ(river->material.textureScale, (Vec2{1, 1}));  // keys left out keep their defaults
    EXPECT_TRUE(MeshRenderer::IsBuiltInMesh("cone"));
    EXPECT_FALSE(MeshRenderer::IsBuiltInMesh("meshes/horse.mesh.json"));
}

TEST_F(RenderDataTest, TheRegistryFollowsEnableDisableAndDestruction) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 5; ++i) {
        std::string name = "m";
        name += std::to_string(i);  // appended: GCC -O3 misreads "m" + to_string(i) as an overflow
        objects.push_back(GameObject::Create(name));
        objects.back()->AddComponent<MeshRenderer>();
    }
    objects[1]->SetActive(false);
    objects[3]->GetComponent<MeshRenderer>()->SetEnabled(false);
    Destroy(objects[4]);
    Frames(1);
    EXPECT_THAT(MeshNames(), UnorderedElementsAre("m0", "m2"));
    objects[1]->SetActive(true);
    objects[3]->GetComponent<MeshRenderer>()->SetEnabled(true);
    EXPECT_THAT(MeshNames(), UnorderedElementsAre("m0", "m1", "m2", "m3"));

    // The main camera: tagged ones first, then the highest depth; none when all are off.
    GameObject* a = GameObject::Create("a");
    Camera* ca = a->AddComponent<Camera>();
    GameObject* b = GameObject::Create("b");
    Camera* cb = b->AddComponent<Camera>();
    cb->depth = 3;
    EXPECT_EQ(Camera::main(), cb);
    a->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), ca);
    a->SetActive(false);
    EXPECT_EQ(Camera::main(), cb);
    cb->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);

    SceneManager::LoadSceneNow("Test");  // a scene change empties the lists
    EXPECT_TRUE(RenderRegistry::meshRenderers().empty());
    EXPECT_TRUE(RenderRegistry::cameras().empty());
}

TEST_F(RenderDataTest, AMisspelledMaterialKeyIsALoadErrorThatSaysWhere) {
    char tmpl[] = "/tmp/gallop-render-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::ofstream(dir + "/Bad.scene.json") << R"({ "scene": "Bad", "objects": [
        { "id": "box", "name": "Box", "components": [
          { "type": "MeshRenderer", "fields": { "material": { "colour": [1, 0, 0] } } } ] } ] })";
    SceneManager::RegisterScene("Bad", dir + "/Bad.scene.json");
    try {
        SceneManager::LoadSceneNow("Bad");
        ADD_FAILURE() << "loaded a scene with a bad material";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr("colour"));
        EXPECT_THAT(e.what(), HasSubstr("box"));
    }
    std::filesystem::remove_all(dir);
}

// What a player sees side to side must not shrink when the window is narrower than the courses were
// laid out for; a wide window keeps the authored view.
TEST(CameraFieldOfViewTest, NarrowWindowsKeepTheSideToSideView) {
    Camera camera;
    camera.fieldOfView = 60;
    const float wide = 16.0f / 9.0f;
    const auto halfWidth = [](float verticalDegrees, float aspect) {
        return std::tan(glm::radians(verticalDegrees) / 2) * aspect;
    };
    for (float aspect : {wide, 2.4f}) EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(aspect), 60) << aspect;
    for (float aspect : {4.0f / 3.0f, 9.0f / 16.0f}) {
        const float v = camera.VerticalFieldOfView(aspect);
        EXPECT_GT(v, 60) << aspect;
        EXPECT_NEAR(halfWidth(v, aspect), halfWidth(60, wide), 1e-4) << aspect;
    }
    camera.fitAspect = 0;  // switched off: the vertical field holds everywhere
    EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(9.0f / 16.0f), 60);
    camera.fitAspect = wide;
    EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(0), 60);  // a zero-sized window draws nothing anyway
    EXPECT_LE(camera.VerticalFieldOfView(0.01f), 179);
}

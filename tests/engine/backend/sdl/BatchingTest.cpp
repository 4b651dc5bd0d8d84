// Draw-call batching in a real GL context under Xvfb: one draw call per material for the course,
// no uploads while nothing moves, a moving object re-uploads only its own batch; the UI's panels and
// labels are one draw call, a picture one more. Skipped with a message when Xvfb is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
// GCC says __SANITIZE_ADDRESS__, clang answers __has_feature(address_sanitizer).
#if defined(__SANITIZE_ADDRESS__)
#define GALLOP_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GALLOP_ASAN 1
#endif
#endif
#ifdef GALLOP_ASAN
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/Engine.h"
#include "engine/backend/Platform.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/media/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"
#include "support/EngineFixture.h"
#include "support/XvfbTest.h"

namespace {

class BatchingTest : public XvfbTest<EngineTest> {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        if (IsSkipped()) return;
        setenv("DISPLAY", display->name().c_str(), 1);
#ifdef GALLOP_ASAN
        // D-Bus and Mesa's shader compiler keep some of what they allocate while a GL context lives
        // until the process ends; nothing allocated during this test counts as a leak (the headless
        // tests leak-check our code, the window tests run it under the address checks).
        __lsan_disable();
#endif
        auto backend = std::make_unique<SdlBackend>(SdlBackend::Options{});
        window = backend.get();
        Platform::SetBackend(std::move(backend));
    }
    void TearDown() override {
        if (!display->available()) return;
        XvfbTest::TearDown();
        Platform::SetBackend(nullptr);
#ifdef GALLOP_ASAN
        __lsan_enable();
#endif
    }
    GameObject* Box(const std::string& name, Color color, Vec3 at) {
        GameObject* o = GameObject::Create(name);
        o->transform.position = at;
        o->AddComponent<MeshRenderer>()->material.color = color;
        return o;
    }

    SdlBackend* window = nullptr;
};

TEST_F(BatchingTest, TheCourseIsOneDrawCallPerMaterialAndOnlyWhatMovesIsUploadedAgain) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform.position = {0, 3, -10};
    camera->AddComponent<Camera>();
    GameObject::Create("Sun")->AddComponent<DirectionalLight>();
    const Color fence{0.9f, 0.9f, 0.9f, 1}, hazard{0.9f, 0.2f, 0.2f, 1};
    GameObject* rider = nullptr;
    for (int i = 0; i < 200; ++i) {
        GameObject* o =
            Box("Post" + std::to_string(i), i % 2 ? fence : hazard, {float(i % 10) - 5, 0, float(i / 10)});
        if (i == 7) rider = o;
    }
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 12; ++i) {
        GameObject* panel = GameObject::Create("Panel" + std::to_string(i), canvas);
        auto* rect = panel->AddComponent<UIRect>();
        rect->anchorMin = {0.05f + 0.07f * float(i), 0.8f};
        rect->anchorMax = {0.1f + 0.07f * float(i), 0.9f};
        panel->AddComponent<Image>()->color = {0.1f, 0.2f, 0.3f, 0.8f};
        panel->AddComponent<Text>()->text = "Label " + std::to_string(i);
    }

    Engine::RunFrame();
    SdlBackend::FrameStats first = window->lastFrame();
    EXPECT_EQ(first.worldDrawCalls, 3) << "two materials and the sky";
    EXPECT_EQ(first.uiDrawCalls, 1) << "panels and labels share the font atlas";
    EXPECT_EQ(first.batchesUploaded, 2);

    Engine::RunFrame();
    EXPECT_EQ(window->lastFrame().batchesUploaded, 0) << "nothing moved, nothing is uploaded";

    // A downloaded picture on top adds one draw call for its texture.
    GameObject* picture = GameObject::Create("Picture", canvas);
    auto* raw = picture->AddComponent<RawImage>();
    raw->texture = std::make_shared<Texture>(4, 4);
    raw->texture->pixels().assign(4 * 4 * 4, 200);
    Engine::RunFrame();
    EXPECT_EQ(window->lastFrame().uiDrawCalls, 2);

    for (int frame = 0; frame < 5; ++frame) {
        rider->transform.position.z += 0.5f;
        Engine::RunFrame();
    }
    SdlBackend::FrameStats moving = window->lastFrame();
    EXPECT_EQ(moving.batchesUploaded, 1) << "only the moving object's batch is refilled";
    EXPECT_EQ(moving.worldDrawCalls, 4) << "the moving object draws apart from its material's course batch";
}

// Scenery: copies of a detailed model (a tree) cost one draw call however many there are, and stay on
// the GPU while they stand; the horse, skinned, is one call of its own.
TEST_F(BatchingTest, ScenerysCopiesAreOneDrawCallHoweverManyAndTheSkinnedHorseOneMore) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform.position = {0, 3, -10};
    camera->AddComponent<Camera>();
    auto plant = [](int from, int to) {
        for (int i = from; i < to; ++i) {
            GameObject* tree = GameObject::Create("Pine" + std::to_string(i));
            tree->transform.position = {float(i % 20) * 4 - 40, 0, float(i / 20) * 4};
            tree->AddComponent<MeshRenderer>()->mesh = "models/Pine.glb";
        }
    };
    plant(0, 100);
    GameObject::Create("Horse")->AddComponent<MeshRenderer>()->mesh = "models/Horse0.glb";
    Engine::RunFrame();
    EXPECT_EQ(window->lastFrame().worldDrawCalls, 3) << "the trees, the horse and the sky";
    Engine::RunFrame();
    EXPECT_EQ(window->lastFrame().batchesUploaded, 0) << "standing trees are not uploaded again";

    plant(100, 400);
    Engine::RunFrame();
    EXPECT_EQ(window->lastFrame().worldDrawCalls, 3) << "four times the trees, the same draw calls";
}

}  // namespace

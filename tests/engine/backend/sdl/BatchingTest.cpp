// Draw-call batching in a real GL context under Xvfb: one draw call per material for the course,
// no uploads while nothing moves, a moving object re-uploads only its own batch; the UI's panels and
// labels are one draw call, a picture one more; a video plays into one texture that each new frame is
// uploaded to. Skipped with a message when Xvfb is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/Engine.h"
#include "engine/backend/gl/ShaderProgram.h"
#include "engine/backend/gl/Shaders.h"
#include "engine/backend/gl/WorldBatch.h"
#include "engine/backend/gl/WorldRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/media/Texture.h"
#include "engine/media/VideoPlayer.h"
#include "engine/platform/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelFile.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"
#include "support/EngineFixture.h"
#include "support/GlWindowTest.h"
#include "support/RunGallop.h"

namespace {

class BatchingTest : public GlWindowTest<EngineTest> {
protected:
    SdlBackend::Options WindowOptions() const override { return {.fixedStep = 1.0f / 30}; }
    GameObject* Box(const std::string& name, Color color, Vec3 at) {
        GameObject* o = GameObject::Create(name);
        o->transform.position = at;
        o->AddComponent<MeshRenderer>()->material.color = color;
        return o;
    }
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
    EXPECT_EQ(first.worldDrawCalls, 5) << "two materials, each again into the shadow map, and the sky";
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
    EXPECT_EQ(moving.worldDrawCalls, 7) << "the moving object draws apart from its material's course batch";
}

TEST_F(BatchingTest, OnlyWhatCastsShadowsIsDrawnIntoTheShadowMap) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform.position = {0, 3, -10};
    camera->AddComponent<Camera>();
    GameObject::Create("Sun")->AddComponent<DirectionalLight>();
    // The ground and the track take shadows but cast none: a draw call each, however big.
    for (const char* name : {"Ground", "Track"}) {
        GameObject* flat = Box(name, {0.3f, 0.6f, 0.2f, 1}, {0, -0.05f, 0});
        flat->transform.scale = {200, 0.04f, 200};
        flat->GetComponent<MeshRenderer>()->castShadows = false;
        flat->GetComponent<MeshRenderer>()->material.color.g += name[0] == 'T' ? 0.1f : 0;
    }
    Engine::RunFrame();
    EXPECT_EQ(window->lastFrame().worldDrawCalls, 3)
        << "two flat materials and the sky, no shadow pass draws";

    // A hundred posts of one colour cast as one batch: two draw calls, whatever their number.
    for (int i = 0; i < 100; ++i)
        Box("Post" + std::to_string(i), {0.9f, 0.9f, 0.9f, 1}, {float(i % 10), 0.5f, float(i / 10)});
    Engine::RunFrame();
    EXPECT_EQ(window->lastFrame().worldDrawCalls, 5);

    // Glossy coins are a material of their own (their highlight is a uniform), casting too.
    for (int i = 0; i < 10; ++i) {
        GameObject* coin = Box("Coin" + std::to_string(i), {1, 0.8f, 0.2f, 1}, {float(i), 1.2f, 5});
        coin->GetComponent<MeshRenderer>()->material.gloss = 1;
    }
    GameObject* matt = Box("MattCoin", {1, 0.8f, 0.2f, 1}, {-1, 1.2f, 5});
    (void)matt;
    Engine::RunFrame();
    EXPECT_EQ(window->lastFrame().worldDrawCalls, 9) << "glossy and matt coins of one colour batch apart";
}

// What the camera cannot see costs no draw call: a course batch and copies of a tree behind it, out of
// the shadow map's square too, are skipped; turned round, the camera sees them again. A long batch
// (the ground) is still one call, however much of it is seen.
TEST_F(BatchingTest, WhatIsBehindTheCameraIsNotDrawn) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform.position = {0, 3, -10};
    camera->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform.rotation = {60, 0, 0};  // high: the shadow map covers the ground ahead, not the posts
    sun->AddComponent<DirectionalLight>();
    for (int i = 0; i < 50; ++i)
        Box("Post" + std::to_string(i), {0.9f, 0.9f, 0.9f, 1},
            {float(i % 10) - 5, 0.5f, -60 - float(i / 10)});
    for (int i = 0; i < 20; ++i) {
        GameObject* tree = GameObject::Create("Pine" + std::to_string(i));
        tree->transform.position = {float(i % 10) * 4 - 20, 0, -40 - float(i / 10) * 4};  // near: in full
        tree->AddComponent<MeshRenderer>()->mesh = "models/Pine.glb";
    }
    Engine::RunFrame();
    EXPECT_EQ(window->lastFrame().worldDrawCalls, 1)
        << "the sky alone: posts and trees are behind the camera";

    camera->transform.rotation = {0, 180, 0};
    Engine::RunFrame();
    EXPECT_EQ(window->lastFrame().worldDrawCalls, 5)
        << "the posts, the trees, each into the shadow map, the sky";

    // The ground: one flat batch a kilometre long, seen from inside it, is one draw call.
    GameObject* ground = Box("Ground", {0.3f, 0.6f, 0.2f, 1}, {0, -0.05f, 0});
    ground->transform.scale = {40, 0.04f, 1000};
    ground->GetComponent<MeshRenderer>()->castShadows = false;
    Engine::RunFrame();
    EXPECT_EQ(window->lastFrame().worldDrawCalls, 6);
}

// Past the end of the fog everything is the fog's colour, which is the sky's at the horizon: a long
// batch's cells out there and the copies of a model are not drawn at all.
TEST_F(BatchingTest, WhatTheFogHidesIsNotDrawn) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform.position = {0, 3, -10};
    auto* lens = camera->AddComponent<Camera>();
    lens->fogStart = 40, lens->fogEnd = 160;  // in the horizon's colour, as the levels' fog is
    GameObject::Create("Sun")->AddComponent<DirectionalLight>();
    for (int i = 0; i < 60; ++i)  // a row of posts from 10 m to 600 m: one batch of many cells
        Box("Post" + std::to_string(i), {0.9f, 0.9f, 0.9f, 1}, {3, 0.5f, float(i) * 10});
    for (int i = 0; i < 10; ++i) {
        GameObject* tree = GameObject::Create("Pine" + std::to_string(i));
        tree->transform.position = {float(i) * 4 - 20, 0, 300};
        tree->AddComponent<MeshRenderer>()->mesh = "models/Pine.glb";
    }
    Engine::RunFrame();
    const int box = 12;  // triangles
    int seen = 0;
    for (int i = 0; i < 60; ++i) seen += std::abs(float(i) * 10 + 10) <= 160 + WorldBatch::kCell * 1.5f;
    EXPECT_LE(window->lastFrame().worldTriangles, seen * box + WorldRenderer::kSkyTriangles)
        << "the posts the fog leaves in sight (cells reach a little further), no tree, and the sky";
    EXPECT_GE(window->lastFrame().worldTriangles, 16 * box + WorldRenderer::kSkyTriangles)
        << "the posts nearer than the fog's end";
}

// Every lit program a material may ask for (a texture, a glint, shadows; placed in the world, per
// copy or by joints) compiles and links in the window's GL context.
TEST_F(BatchingTest, EveryLitProgramCompiles) {
    Engine::RunFrame();  // the context is current
    for (LitPlacement placement : {LitPlacement::InWorld, LitPlacement::PerCopy, LitPlacement::ByJoints})
        for (unsigned features = 0; features < kLitVariants; ++features) {
            ComposedShader shader = LitShader(placement, features);
            EXPECT_NO_THROW(ShaderProgram program(shader.source())) << shader.name;
        }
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
    EXPECT_EQ(window->lastFrame().worldDrawCalls, 5)
        << "the trees, the horse, each again into the shadow map (the trees in their far version), and "
           "the sky";
    Engine::RunFrame();
    EXPECT_EQ(window->lastFrame().batchesUploaded, 0) << "standing trees are not uploaded again";

    plant(100, 400);
    Engine::RunFrame();
    EXPECT_EQ(window->lastFrame().worldDrawCalls, 6)
        << "four times the trees, the far rows in their far version: one draw call more";
}

// A copy that looks small takes its model's far version; one near the camera keeps every triangle.
// Spinning copies (the coins) are instanced too and choose the same way each frame, as are small
// models that have a far version (the fence sections), which would otherwise be batched in full.
TEST_F(BatchingTest, CopiesThatLookSmallAreDrawnInTheirModelsFarVersion) {
    auto triangles = [](const std::string& model) {
        return static_cast<int>(ModelFile::Load(Assets::PathOf(model)).indices.size() / 3);
    };
    const int pine = triangles("models/Pine.glb"), pineFar = triangles("models/Pine.far.glb");
    const int coin = triangles("models/Coin.glb"), coinFar = triangles("models/Coin.far.glb");
    ASSERT_LT(pineFar * 2, pine);
    ASSERT_LT(coinFar * 3, coin);
    const int fence = triangles("models/Fence.glb"), fenceFar = triangles("models/Fence.far.glb");
    ASSERT_LT(fenceFar * 2, fence);

    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform.position = {0, 3, -10};
    camera->AddComponent<Camera>();
    std::vector<GameObject*> coins;
    for (int i = 0; i < 8; ++i) {
        for (float z : {0.0f, 120.0f}) {  // 10 m from the camera, and 130 m
            GameObject* tree = GameObject::Create("Pine");
            tree->transform.position = {float(i) * 2 - 7, 0, z};
            tree->AddComponent<MeshRenderer>()->mesh = "models/Pine.glb";
            GameObject* section = GameObject::Create("Fence");
            section->transform.position = {float(i) * 3 - 12, 0, z + 3};
            section->AddComponent<MeshRenderer>()->mesh = "models/Fence.glb";
        }
        for (float z : {-7.0f, 30.0f}) {  // 3 m away, and 40 m
            GameObject* c = GameObject::Create("Coin");
            c->transform.position = {float(i) * 0.6f - 2.1f, 2, z};
            c->AddComponent<MeshRenderer>()->mesh = "models/Coin.glb";
            coins.push_back(c);
        }
    }
    for (int frame = 0; frame < 3; ++frame) {
        for (GameObject* c : coins) c->transform.rotation = {0, 40.0f * float(frame), 0};
        Engine::RunFrame();
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(window->lastFrame().worldTriangles,
                  8 * (pine + pineFar + coin + coinFar + fence + fenceFar) + WorldRenderer::kSkyTriangles)
            << "the near trees, coins and fences in full, the far ones in their far version, and the sky";
    }
}

}  // namespace

// The picture of a playing video changes on screen, and every new frame goes into the one texture
// made for it. Drawn smaller than the video, so the smaller mipmap levels are what is seen: they must
// follow each frame too.
TEST_F(BatchingTest, AVideoPlaysIntoOneTextureThatEachNewFrameIsUploadedTo) {
    const std::string video = GALLOP_TEST_VIDEO;
    if (!std::filesystem::exists(video)) GTEST_SKIP() << "no test video (ffmpeg could not make it)";
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* screen = GameObject::Create("videoTexture", canvas);
    auto* rect = screen->AddComponent<UIRect>();
    rect->anchorMin = {0.35f, 0.35f};
    rect->anchorMax = {0.55f, 0.55f};
    auto* raw = screen->AddComponent<RawImage>();
    auto* player = screen->AddComponent<VideoPlayer>();
    player->targetImage = Handle<RawImage>(raw);
    player->url = video;
    player->Play();
    ASSERT_TRUE(player->isPlaying()) << "the video plug-in did not open the test video";

    const SdlBackend::PictureStats before = window->pictures();
    int framesWithANewPicture = 0;
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            int shown = player->framesShown();
            Engine::RunFrame();
            framesWithANewPicture += player->framesShown() > shown;
        }
    };
    TempDir shots;
    play(20);
    window->SaveScreenshot(shots / "a.png");
    play(15);
    window->SaveScreenshot(shots / "b.png");

    EXPECT_EQ(window->pictures().made - before.made, 1) << "one texture for the whole video";
    EXPECT_EQ(window->pictures().updated - before.updated, framesWithANewPicture - 1)
        << "one upload per presented frame that has a new video frame (the first made the texture)";
    EXPECT_GE(framesWithANewPicture, 30) << "the video plays at its own rate of 30 frames a second";

    auto a = Texture::LoadFile(shots / "a.png"), b = Texture::LoadFile(shots / "b.png");
    ASSERT_TRUE(a && b);
    Vec2 size = window->ScreenSize();
    const int x0 = static_cast<int>(size.x * 0.35f) + 2, x1 = static_cast<int>(size.x * 0.55f) - 2;
    const int y0 = static_cast<int>(size.y * 0.35f) + 2, y1 = static_cast<int>(size.y * 0.55f) - 2;
    double changed = 0, pixels = 0;
    std::set<int> colours;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++pixels) {
            const uint8_t* p = &a->pixels()[(static_cast<size_t>(y) * a->width() + x) * 4];
            const uint8_t* q = &b->pixels()[(static_cast<size_t>(y) * b->width() + x) * 4];
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    EXPECT_GT(colours.size(), 8u) << "no video picture in its rectangle";
    // The test pattern's bars stand still; its counter and scrolling rainbow move (half a per cent of
    // the picture between these two): a picture that does not follow the video changes not at all.
    EXPECT_GT(changed / pixels, 0.002) << "the picture on screen did not move with the video";
}

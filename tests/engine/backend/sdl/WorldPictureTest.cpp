// What the world renderer puts on the screen, read back from the window under Xvfb: the ground's
// colour where the sky leaves out the cells below the horizon, and the sun's shadow of this frame
// (the two shadow maps taken in turn). Skipped with a message when Xvfb is not installed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/media/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "support/GlWindowTest.h"
#include "support/RunGallop.h"

namespace {

class WorldPictureTest : public GlWindowTest<EngineTest> {
protected:
    SdlBackend::Options WindowOptions() const override { return {.fixedStep = 1.0f / 30}; }

    // A frame drawn and read back, as the window shows it.
    std::shared_ptr<Texture> Shot(const std::string& name) {
        window->SaveScreenshot(shots / name);
        auto shot = Texture::LoadFile(shots / name);
        EXPECT_TRUE(shot) << name;
        return shot;
    }
    static const uint8_t* At(const Texture& t, float x, float y) {  // x, y: shares of the width, height
        int px = static_cast<int>(x * static_cast<float>(t.width() - 1));
        int py = static_cast<int>(y * static_cast<float>(t.height() - 1));
        return &t.pixels()[(static_cast<size_t>(py) * t.width() + px) * 4];
    }
    static int Brightness(const uint8_t* p) { return p[0] + p[1] + p[2]; }

    TempDir shots;
};

// Under the horizon the sky's gradient ends in the ground colour, and the sky leaves out the cells
// that are all of it: the screen must be that colour there even where nothing is drawn, not what
// the last frame left in the buffer.
TEST_F(WorldPictureTest, UnderTheHorizonAnEmptyWorldShowsTheGroundColour) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform.position = {0, 2, 0};
    auto* camera = eye->AddComponent<Camera>();
    camera->fogColor = {0.8f, 0.3f, 0.2f, 1};  // nothing like the sky's blues
    eye->transform.rotation = {-60, 0, 0};     // looking up: the sky fills the buffers
    for (int i = 0; i < 3; ++i) Engine::RunFrame();

    eye->transform.rotation = {60, 0, 0};  // looking down: most of the screen is under the horizon
    Engine::RunFrame();
    auto shot = Shot("down.png");
    ASSERT_TRUE(shot);
    for (float y : {0.6f, 0.8f, 0.95f})
        for (float x : {0.05f, 0.5f, 0.95f}) {
            const uint8_t* p = At(*shot, x, y);
            SCOPED_TRACE("at " + std::to_string(x) + ", " + std::to_string(y));
            EXPECT_NEAR(p[0], 204, 3);
            EXPECT_NEAR(p[1], 77, 3);
            EXPECT_NEAR(p[2], 51, 3);
        }
}

// The sun's shadow falls where the caster is in this frame: the next frame's map is drawn while the
// last frame's may still be read, and each frame must read its own.
TEST_F(WorldPictureTest, TheShadowFollowsItsCasterFromTheNextFrameOn) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform.position = {0, 14, 0};
    eye->transform.rotation = {90, 0, 0};  // straight down, +X to the right, +Z up the screen
    eye->AddComponent<Camera>()->fog = false;
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<DirectionalLight>();
    sun->transform.rotation = {60, 90, 0};  // from the -X side, 60 degrees high: shadows fall to +X
    GameObject* ground = GameObject::Create("Ground");
    ground->transform.scale = {40, 0.2f, 40};
    ground->transform.position = {0, -0.1f, 0};
    auto* groundRenderer = ground->AddComponent<MeshRenderer>();
    groundRenderer->castShadows = false;
    groundRenderer->material.color = {0.9f, 0.9f, 0.9f, 1};
    GameObject* caster = GameObject::Create("Caster");
    caster->transform.scale = {1.5f, 1.5f, 1.5f};
    caster->AddComponent<MeshRenderer>();

    // A box 3 m up casts its shadow 3 / tan 60 = 1.7 m to its +X side. On the screen a metre of the
    // ground is (height / 2) / tan 30 / 14 pixels.
    auto shadowOf = [&](float x, float z, const Texture& t) {
        const float metre = static_cast<float>(t.height()) * 0.5f / std::tan(0.5236f) / 14;
        float sx = 0.5f + (x + 3 / std::tan(1.0472f)) * metre / static_cast<float>(t.width());
        float sy = 0.5f - z * metre / static_cast<float>(t.height());
        return Brightness(At(t, sx, sy));
    };
    caster->transform.position = {-4, 3, 0};
    for (int i = 0; i < 3; ++i) Engine::RunFrame();
    auto left = Shot("left.png");
    // Further out to the left, where the box's top (nearer the camera, so larger) hides none of it.
    caster->transform.position = {-8, 3, 0};
    auto moved = Shot("moved.png");
    ASSERT_TRUE(left && moved);

    const int lit = shadowOf(-4, 4, *left);  // open ground beside the shadow
    EXPECT_LT(shadowOf(-4, 0, *left), lit * 3 / 4) << "no shadow beside the caster";
    EXPECT_LT(shadowOf(-8, 0, *moved), lit * 3 / 4) << "the moved caster's shadow is not beside it";
    EXPECT_GT(shadowOf(-4, 0, *moved), lit * 9 / 10) << "the last frame's shadow is still there";
}

}  // namespace

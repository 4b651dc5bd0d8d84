// The busiest level in a real GL context under Xvfb: the horse, the course pieces and the scenery
// (hundreds of models) stay a few dozen draw calls, counted as the renderer reports them. Skipped
// with a message when Xvfb is not installed.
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

#include "engine/backend/Platform.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "gameplay/GamePlayFixture.h"
#include "support/XvfbTest.h"

namespace {

class LevelDrawCallsTest : public XvfbTest<GamePlayTest> {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        if (IsSkipped()) return;
        setenv("DISPLAY", display->name().c_str(), 1);
#ifdef GALLOP_ASAN
        __lsan_disable();  // Mesa keeps some of what it allocates while a context lives (see BatchingTest)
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

    SdlBackend* window = nullptr;
};

TEST_F(LevelDrawCallsTest, TheBusiestLevelStaysUnderSixtyDrawCalls) {
    Boot(7);  // the last level: the longest course, the most scenery
    size_t models = 0;
    for (MeshRenderer* mr : RenderRegistry::meshRenderers()) models += mr->mesh.ends_with(".glb");
    EXPECT_GT(models, 400u) << "the level is dressed with its scenery";
    for (int frame = 0; frame < 40; ++frame) Engine::RunFrame();  // the course settles into its batches
    SdlBackend::FrameStats riding = window->lastFrame();
    EXPECT_LT(riding.worldDrawCalls, 60) << "world draw calls of the busiest level";
    RecordProperty("worldDrawCalls", riding.worldDrawCalls);
    EXPECT_GE(riding.worldDrawCalls, 3) << "the horse, the course and the sky at least";
}

}  // namespace

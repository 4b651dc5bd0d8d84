// The busiest level in a real GL context under Xvfb: the horse, the course pieces and the scenery
// (hundreds of models) stay a few dozen draw calls, counted as the renderer reports them. Skipped
// with a message when Xvfb is not installed.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "gameplay/GamePlayFixture.h"
#include "support/GlWindowTest.h"

namespace {

using LevelDrawCallsTest = GlWindowTest<GamePlayTest>;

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

// The runner's key commands feed the input layer and frames step through the current backend.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ScriptRunner.h"
#include "engine/backend/Platform.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "support/EngineFixture.h"

namespace {

// Drives a ScriptRunner in process with short scripts and reads the outcome from the engine's
// global Input and Time. Each Run builds a new runner, so whatever carries over between calls,
// such as a held key or the frame count, lives in the engine and not in the runner. The backend is
// set after the base SetUp and dropped before the base TearDown.
class RunnerInputTest : public EngineTest {
protected:
    std::ostringstream out, err;
    void SetUp() override {
        EngineTest::SetUp();
        Platform::SetBackend(std::make_unique<HeadlessBackend>(0.25f));
    }
    void TearDown() override {
        Platform::SetBackend(nullptr);
        EngineTest::TearDown();
    }
    int Run(const std::string& script) {
        ScriptRunner runner(0.25f, out, err);
        std::istringstream in(script);
        return runner.Run(in);
    }
};

}  // namespace

TEST_F(RunnerInputTest, KeyDownAndUpAreSeenByTheNextFrames) {
    ASSERT_EQ(Run("key down Jump\nframes 1\n"), 0) << err.str();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    ASSERT_EQ(Run("frames 1\n"), 0);
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    ASSERT_EQ(Run("key up Jump\nframes 1\n"), 0);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));

    ASSERT_EQ(Run("wait 1\n"), 0);  // four steps of the backend's 0.25 s
    // The three single frames above and the four of the wait: 1 + 1 + 1 + 4 = 7.
    EXPECT_EQ(Time::frameCount, 7u);

    EXPECT_EQ(Run("key down\n"), 2);
    EXPECT_NE(err.str().find("usage: key down NAME"), std::string::npos) << err.str();
}

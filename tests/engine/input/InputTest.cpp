// Input edges, axes and the pointer as the frame driver turns feeds into frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // One frame: the feeds run before the edge step, then the frame's state is read.
    static std::string Frame(const std::string& name) {
        Input::NewFrame();
        std::string s = Input::GetButton(name) ? "held" : "-";
        if (Input::GetButtonDown(name)) s += "+down";
        if (Input::GetButtonUp(name)) s += "+up";
        return s;
    }
};

}  // namespace

TEST_F(InputTest, EdgesLastOneFrameAndHeldLastsUntilRelease) {
    Input::SetButton("Jump", true);
    EXPECT_FALSE(Input::GetButton("Jump"));  // fed, not yet this frame
    EXPECT_EQ(Frame("Jump"), "held+down");
    EXPECT_EQ(Frame("Jump"), "held");
    Input::SetButton("Jump", true);  // a key repeat is no new press
    EXPECT_EQ(Frame("Jump"), "held");
    Input::SetButton("Jump", false);
    EXPECT_EQ(Frame("Jump"), "-+up");
    EXPECT_EQ(Frame("Jump"), "-");
    EXPECT_EQ(Frame("Sprint"), "-");  // never fed
}

TEST_F(InputTest, ChangesBetweenTwoFramesAreEachSeen) {
    struct Case {
        std::vector<bool> feeds;  // between frames, after the button was released
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {{true, false}, {"held+down", "-+up", "-"}},               // a quick tap
        {{true, false, true}, {"held+down", "held"}},              // tap and press again
        {{true, false, true, false}, {"held+down", "-+up", "-"}},  // two taps: one is seen
    };
    for (const Case& c : cases) {
        Input::Reset();
        for (bool down : c.feeds) Input::SetButton("Jump", down);
        std::vector<std::string> seen;
        for (size_t i = 0; i < c.frames.size(); ++i) seen.push_back(Frame("Jump"));
        EXPECT_EQ(seen, c.frames);
    }
    // Released and pressed again while held: one frame up, then down again.
    Input::Reset();
    Input::SetButton("Jump", true);
    Frame("Jump");
    Input::SetButton("Jump", false);
    Input::SetButton("Jump", true);
    EXPECT_EQ(Frame("Jump"), "-+up");
    EXPECT_EQ(Frame("Jump"), "held+down");
}

TEST_F(InputTest, OnScreenHoldsCombineWithTheDeviceForOneFrame) {
    Input::NewFrame();
    Input::HoldThisFrame("Jump");
    EXPECT_TRUE(Input::GetButtonDown("Jump"));  // seen at once in this frame
    Input::SetButton("Jump", true);             // the keyboard joins in
    EXPECT_EQ(Frame("Jump"), "held");           // no second down
    EXPECT_EQ(Frame("Jump"), "held");           // the on-screen hold ended, the key holds it
    Input::SetButton("Jump", false);
    EXPECT_EQ(Frame("Jump"), "-+up");
}

TEST_F(InputTest, AxesAreClampedAndOnScreenPushesAddForOneFrame) {
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    Input::SetAxis("Horizontal", 3);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
    Input::SetAxis("Horizontal", -0.5f);
    Input::NewFrame();
    Input::PushAxisThisFrame("Horizontal", 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    Input::NewFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);
    Input::SetAxis("Vertical", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
}

TEST_F(InputTest, ThePointerHasEdgesAndTheLatestPosition) {
    Input::SetPointer({10, 20}, true);
    Input::SetPointer({30, 40}, false);  // a tap between frames
    Input::NewFrame();
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{30, 40}));
    Input::NewFrame();
    EXPECT_TRUE(Input::PointerWentUp());
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(InputTest, EachFingerIsSeenFromTheFrameAfterItWentDownUntilTheFrameAfterItLifted) {
    auto frame = [] {
        Input::NewFrame();
        std::string s;
        for (Vec2 at : Input::Touches()) s += std::to_string(static_cast<int>(at.x)) + " ";
        return s;
    };
    Input::SetTouch(1, {10, 0}, true);
    EXPECT_TRUE(Input::Touches().empty());  // fed, not yet this frame
    EXPECT_EQ(frame(), "10 ");
    Input::SetTouch(2, {20, 0}, true);
    Input::SetTouch(1, {11, 0}, true);  // moved
    EXPECT_EQ(frame(), "11 20 ");
    Input::SetTouch(1, {11, 0}, false);  // the first lifts, the second stays
    EXPECT_EQ(frame(), "20 ");
    Input::SetTouch(3, {30, 0}, true);  // a tap inside one frame still shows for one
    Input::SetTouch(3, {30, 0}, false);
    EXPECT_EQ(frame(), "20 30 ");
    EXPECT_EQ(frame(), "20 ");
    Input::SetTouch(7, {70, 0}, false);  // a lift of a finger never seen down is nothing
    Input::SetTouch(2, {20, 0}, false);
    Input::SetTouch(2, {25, 0}, true);  // the same id down again: the new finger, not the old one
    EXPECT_EQ(frame(), "25 ");
    Input::SetTouch(2, {25, 0}, false);
    EXPECT_EQ(frame(), "");
}

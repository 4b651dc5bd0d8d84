// Mouse and touch events onto the input layer's pointer: window points become drawable pixels on a
// high-DPI screen, fingers are fractions of the window, and only the first finger drives the pointer;
// the keyboard and controllers feed only changes, so idle devices do not undo the runner's keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/input/Input.h"

namespace {

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    SdlInput input;  // no controllers: SDL's game controller part is not started here
};

SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

TEST_F(SdlInputTest, TheMouseIsMeasuredInDrawablePixels) {
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), 2.0f, 2560, 1440);
    Input::NewFrame();
    EXPECT_EQ(Input::PointerPosition(), (Vec2{200, 100}));
    EXPECT_TRUE(Input::PointerWentDown());
    input.Handle(Mouse(SDL_MOUSEMOTION, 300, 60), 2.0f, 2560, 1440);
    Input::NewFrame();
    EXPECT_EQ(Input::PointerPosition(), (Vec2{600, 120}));
    EXPECT_TRUE(Input::PointerHeld()) << "a drag keeps the press";
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 300, 60), 2.0f, 2560, 1440);
    Input::NewFrame();
    EXPECT_TRUE(Input::PointerWentUp());
}

TEST_F(SdlInputTest, TheFirstFingerDrivesThePointerUntilItLifts) {
    input.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), 1.0f, 1280, 720);
    input.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), 1.0f, 1280, 720);  // a second finger
    Input::NewFrame();
    EXPECT_EQ(Input::PointerPosition(), (Vec2{640, 180}));
    EXPECT_TRUE(Input::PointerHeld());
    input.Handle(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f), 1.0f, 1280, 720);
    Input::NewFrame();
    EXPECT_TRUE(Input::PointerHeld()) << "lifting the other finger changes nothing";
    input.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f), 1.0f, 1280, 720);
    Input::NewFrame();
    EXPECT_FALSE(Input::PointerHeld());
    input.Handle(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), 1.0f, 1280, 720);
    Input::NewFrame();
    EXPECT_EQ(Input::PointerPosition(), (Vec2{128, 72})) << "the next finger takes over";
}

TEST_F(SdlInputTest, AnOverlayThatTakesThePointerKeepsItFromTheGame) {
    bool overlayUp = false;
    std::vector<Vec2> taken;
    input.SetPointerCapture([&](Vec2 at, bool) {
        if (overlayUp) taken.push_back(at);
        return overlayUp;
    });
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), 1.0f, 1280, 720);  // a press on a game button
    Input::NewFrame();
    ASSERT_TRUE(Input::PointerHeld());

    // The overlay comes up: the game's press ends off the screen, so no button under it is clicked.
    overlayUp = true;
    input.ReleaseGamePointer();
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 50), 1.0f, 1280, 720);
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 1200, 40), 1.0f, 1280, 720);
    Input::NewFrame();
    EXPECT_TRUE(Input::PointerWentUp());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{-1, -1}));
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 1200, 40), 1.0f, 1280, 720);
    Input::NewFrame();
    EXPECT_FALSE(Input::PointerWentDown() || Input::PointerHeld());
    EXPECT_EQ(taken.size(), 3u);

    overlayUp = false;  // closed: the game hears the pointer again
    input.Handle(Mouse(SDL_MOUSEMOTION, 300, 200), 1.0f, 1280, 720);
    Input::NewFrame();
    EXPECT_EQ(Input::PointerPosition(), (Vec2{300, 200}));
}

TEST_F(SdlInputTest, IdleDevicesLeaveWhatTheRunnerPressedAlone) {
    Input::SetButton("Jump", true);  // the runner's `key down Jump`
    Input::SetAxis("Vertical", 1);   // or the autopilot's throttle
    input.Feed();                    // no key held, no controller
    Input::NewFrame();
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
}

}  // namespace

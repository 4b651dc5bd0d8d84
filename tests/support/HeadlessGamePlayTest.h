#pragma once
// The real gameplay scene (GamePlayTest) ridden through the input layer: the headless backend turns
// each frame's devices into the horse's orders and the pointer into taps on the laid-out widgets.
// Every test starts and ends with the devices at rest.

#include <memory>

#include "engine/Engine.h"
#include "engine/backend/Platform.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "gameplay/GamePlayFixture.h"
#include "packages/horse/HorseController.h"

class HeadlessGamePlayTest : public GamePlayTest {
protected:
    void SetUp() override {
        GamePlayTest::SetUp();
        Input::Reset();
        Platform::SetBackend(std::make_unique<HeadlessBackend>(kDt));
    }
    void TearDown() override {
        Platform::SetBackend(nullptr);
        Input::Reset();
        GamePlayTest::TearDown();
    }

    // Frames of the whole loop, input included, for `seconds`.
    static void Ride(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) Engine::RunFrame();
    }
    static GameObject* Player() { return Find("Player"); }
    static HorseController* Horse() { return Player()->GetComponent<HorseController>(); }
    // A press and release of the pointer at `at`, a frame each.
    static void Tap(Vec2 at) {
        Input::SetPointer(at, true);
        Engine::RunFrame();
        Input::SetPointer(at, false);
        Engine::RunFrame();
    }
    // A press and release of "Pause" (Esc, a controller's Start), a frame each.
    static void PressEscape() {
        Input::SetButton("Pause", true);
        Engine::RunFrame();
        Input::SetButton("Pause", false);
        Engine::RunFrame();
    }
};

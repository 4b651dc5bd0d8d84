#pragma once
// The input layer the game reads: named buttons and axes, one pointer (mouse or first touch), and
// the fingers on a touch screen (the on-screen controls follow each one).
// Devices (the backend's events, the runner's `key down|up`, the on-screen controls) feed it between
// frames; the frame driver calls NewFrame once at the start of every frame, and the game reads the
// state of that frame:
//
//   if (Input::GetButtonDown("Jump")) ...          // went down this frame
//   float steer = Input::GetAxis("Horizontal");    // -1..1
//
// Names the game uses: axes "Horizontal" (+1 right) and "Vertical" (+1 forward); buttons "Jump",
// "Sprint", "Pause". A press and release that both arrive between two frames still show one frame
// held with went-down, and went-up on the next frame. Pointer positions are window pixels, origin at
// the top-left corner, y down.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Vector.h"

class ServiceOwner;

class Input {
public:
    static bool GetButton(std::string_view name);      // held this frame
    static bool GetButtonDown(std::string_view name);  // went down this frame
    static bool GetButtonUp(std::string_view name);    // went up this frame
    static float GetAxis(std::string_view name);       // -1..1; 0 for a name never fed

    // Device feeders (a keyboard, gamepad, the runner). The state seen by the game changes at the
    // next NewFrame.
    static void SetButton(std::string_view name, bool down);
    static void SetAxis(std::string_view name, float value);  // held in -1..1
    static void SetPointer(Vec2 pixels, bool pressed);
    // A finger on a touch screen, by the id the device gives it: down (or moved) at `pixels`, or
    // lifted. The first finger also drives the pointer, as the backend feeds it there too. A finger
    // put down and lifted between two frames is still seen for one frame.
    static void SetTouch(long id, Vec2 pixels, bool down);

    // On-screen controls: hold a button, or push an axis, for the current frame only (called after
    // NewFrame, before the game's Update). Seen at once; added to what the devices feed.
    static void HoldThisFrame(std::string_view name);
    static void PushAxisThisFrame(std::string_view name, float value);

    static bool HasPointer();       // a mouse or touch has reported since the start
    static Vec2 PointerPosition();  // pixels, top-left origin
    static bool PointerHeld();      // pressed this frame
    static bool PointerWentDown();
    static bool PointerWentUp();
    static const std::vector<Vec2>& Touches();  // the fingers on the screen this frame, pixels

    static void NewFrame();  // frame driver: turns what was fed into this frame's state
    static void Reset();     // forgets every button, axis and the pointer
    static std::unique_ptr<ServiceOwner> MakeState();  // the input state the engine context holds
};

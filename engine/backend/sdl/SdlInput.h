#pragma once
// Keyboard, game controllers, mouse and touch onto the input layer's names:
//
//   arrows / WASD, left stick, d-pad   -> axes "Horizontal" (+1 right) and "Vertical" (+1 forward)
//   space, controller A                -> "Jump"
//   shift, controller B, right trigger -> "Sprint"
//   Esc, controller Start              -> "Pause"
//   mouse, first finger                -> the pointer (drawable pixels, top-left origin)
//
// The keyboard and the controllers are read as held state each frame and combined (the stronger
// axis wins), so a key and a stick never fight over a name.

#include <SDL.h>

#include <vector>

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // One event: controllers coming and going, pointer motion and presses. `pixelsPerPoint` turns
    // window coordinates into drawable pixels on high-DPI screens.
    void Handle(const SDL_Event& e, float pixelsPerPoint, int drawableWidth, int drawableHeight);
    // After the events of a frame: feeds the held keys and controller state to the input layer.
    void Feed();

private:
    struct Held {
        float horizontal = 0, vertical = 0;
        bool jump = false, sprint = false, pause = false;
    };
    std::vector<SDL_GameController*> controllers_;
    Held fed_;  // what the devices last said
    float pointerX_ = -1, pointerY_ = -1;
    bool mouseDown_ = false;
    long fingerId_ = -1;  // the touch that drives the pointer
};

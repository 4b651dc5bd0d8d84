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
//
// An overlay over the game (the ad placeholder) can take the pointer: while its capture answers true
// the game's pointer hears nothing, and while the devices are kept from the game they feed it
// nothing held; a button held then stays unheard until it is let go, so the Esc that closed the
// overlay does not pause the game as well.

#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/scene/Vector.h"

class SdlInput {
public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Opens the controllers attached now (once SDL's controller support has started).
    void OpenControllers();
    // One event: controllers coming and going, pointer motion and presses. `pixelsPerPoint` turns
    // window coordinates into drawable pixels on high-DPI screens.
    void Handle(const SDL_Event& e, float pixelsPerPoint, int drawableWidth, int drawableHeight);
    // After the events of a frame: feeds the held keys and controller state to the input layer, or
    // nothing held when `toGame` is false.
    void Feed(bool toGame = true);

    // `capture` sees every pointer position and press first (drawable pixels); when it answers true
    // the game does not.
    void SetPointerCapture(std::function<bool(Vec2 pixels, bool down)> capture);
    // The game's pointer lets go off the screen: a press under way ends without a click.
    void ReleaseGamePointer();

private:
    struct Held {
        float horizontal = 0, vertical = 0;
        bool jump = false, sprint = false, pause = false;
    };
    std::vector<SDL_GameController*> controllers_;
    void Route(bool down);  // the pointer at pointerX_, pointerY_ to the capture or the game

    Held fed_;      // what the devices last said
    Held latched_;  // buttons held while kept from the game, unheard until let go
    std::function<bool(Vec2, bool)> capture_;
    float pointerX_ = -1, pointerY_ = -1;
    bool mouseDown_ = false;
    long fingerId_ = -1;  // the touch that drives the pointer
};

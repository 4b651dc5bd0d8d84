#pragma once
// The page's keyboard, gamepads, mouse and touch onto the input layer's names, as the desktop maps
// them:
//
//   arrows / WASD, left stick, d-pad      -> axes "Horizontal" (+1 right) and "Vertical" (+1 forward)
//   space, pad A                          -> "Jump"
//   shift, pad B, right trigger           -> "Sprint"
//   Esc, pad Start                        -> "Pause"
//   mouse, first finger -> the pointer (canvas backing pixels, top-left origin)
//   every finger        -> the input layer's touches (each holds the on-screen control under it)
//
// The browser's events arrive between frames; keys are kept as held state and fed once a frame, so
// a press and release inside one frame still count (the input layer latches the press). Gamepads
// (in the browser's standard layout) are sampled once a frame and combined with the keys, the
// stronger axis winning.

#include <functional>
#include <set>
#include <string>

#include "engine/scene/Vector.h"

class WebInput {
public:
    // Events as the page gives them: key codes ("ArrowLeft", "KeyA", "Space"), positions in CSS
    // pixels of the canvas, and the backing pixels per CSS pixel.
    void Key(const std::string& code, bool down);
    void Mouse(Vec2 css, bool down, float pixelsPerCss);
    void MouseMove(Vec2 css, float pixelsPerCss);
    // A touch event: the finger with `id`, down (start, move) or up (end, cancel).
    void Touch(long id, Vec2 css, bool down, float pixelsPerCss);
    // The page lost focus: every held key and the pointer let go, so nothing sticks down.
    void ReleaseAll();
    // After the events of a frame: the held keys to the input layer (changes only), or nothing held
    // when `toGame` is false.
    void Feed(bool toGame = true);

    // `capture` sees every pointer position and press first (backing pixels); when it answers true
    // the game does not.
    void SetPointerCapture(std::function<bool(Vec2 pixels, bool down)> capture);
    void ReleaseGamePointer();  // the game's pointer lets go off the screen

private:
    struct Held {
        float horizontal = 0, vertical = 0;
        bool jump = false, sprint = false, pause = false;
    };
    bool HeldKey(const char* code) const { return keys_.count(code) != 0; }
    static void AddPads(Held& held);
    void Route(Vec2 pixels, bool down);

    std::set<std::string> keys_;  // codes held now
    Held fed_;
    std::function<bool(Vec2, bool)> capture_;
    bool mouseDown_ = false;
    long fingerId_ = -1;      // the touch that drives the pointer
    std::set<long> fingers_;  // the touches the game holds
};
